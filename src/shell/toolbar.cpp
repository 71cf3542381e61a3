#include "shell/toolbar.h"

#include <QLabel>

#include "table/picture_resources.h"

namespace heming {

void ShowToolbarPicture(const TableState& state, TableControls& controls, int button, int picture) {
  if (button < 0 || button >= kToolbarButtons) return;
  if (picture < 0 || picture >= static_cast<int>(state.Pictures.ToolbarPictures.size())) return;
  LoadButtonPicture(state.Pictures.ToolbarPictures[picture], *controls.AnNiu[button]);
}

}  // namespace heming
