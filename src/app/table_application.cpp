/*
 * Builds the running client around one TableState and one ConnectionState and ties its parts
 * together. The constructor creates each part with references to the state, the connection, the
 * hooks and parts built before it. It then fills the window procedure's steps and the seating
 * view's unload callback with lambdas that reach the other parts through this object. Start runs
 * the table window's load with the same objects.
 */
#include "app/table_application.h"

#include "app/client_tick_host.h"
#include "app/message_dispatcher.h"
#include "chat/chat_view.h"
#include "lobby/table_window_proc.h"
#include "platform/single_instance.h"
#include "results/record_buttons.h"
#include "shell/exit_flows.h"
#include "shell/game_view.h"
#include "shell/main_form.h"
#include "shell/play_actions.h"
#include "shell/seating_view.h"
#include "shell/toolbar.h"
#include "sound/vos_set.h"
#include "table/picture_resources.h"

namespace heming {

// Members are built in the header's declaration order, not the order of this list. hooks_, state_
// and connection_ come first, and every later part refers only to parts declared above it.
// Reordering the fields would hand out references to objects not yet constructed.
TableApplication::TableApplication(AppHooks hooks)
    : hooks_(std::move(hooks)),
      instance_lock_(std::make_unique<SingleInstanceLock>()),
      form_(std::make_unique<MainForm>(state_, connection_, hooks_)),
      seating_view_(std::make_unique<SeatingView>(state_, *form_, hooks_)),
      game_view_(std::make_unique<GameView>(state_, *form_, hooks_)),
      chat_view_(std::make_unique<ChatView>(state_, *form_)),
      dispatcher_(std::make_unique<MessageDispatcher>(state_, connection_, *seating_view_,
                                                      *game_view_, *chat_view_)),
      play_actions_(std::make_unique<PlayActions>(state_, *form_, *game_view_)),
      host_(std::make_unique<ClientTickHost>(state_, *form_, hooks_, *dispatcher_, *play_actions_)),
      ready_button_(
          std::make_unique<ReadyButton>(state_, connection_, form_->View(), form_->Controls())),
      toolbar_(std::make_unique<Toolbar>(state_, form_->View(), form_->Controls(), hooks_)),
      record_buttons_(std::make_unique<RecordButtons>(state_, *form_)),
      exit_buttons_(std::make_unique<ExitButtons>(state_, *form_, hooks_)),
      settings_button_(std::make_unique<SettingsButton>(*form_)),
      window_procedure_(std::make_unique<TableWindowProcedure>(
          state_, connection_, form_->Winsock1(), form_->TimerBong(), *form_)) {
  // The window procedure is built without the host or the exit flows, so its steps are filled in
  // afterwards. Each lambda captures this and is usable only while the application lives.
  TableSteps& steps = window_procedure_->Steps;
  steps.SendLeavePacket = [this] { SendLeavePacket(state_, *form_, hooks_); };
  steps.LeaveTable = [this] { LeaveTable(state_, *form_); };
  steps.ConnectViaProxy = [this] { host_->ConnectViaProxy(); };
  steps.ShowReadyButton = [this] { host_->ShowReadyButtonPicture(4); };
  steps.HideCountdown = [this] { host_->HideCountdown(); };
  // The seating view triggers removal of the window procedure through this callback rather than
  // holding the procedure itself.
  seating_view_->UnloadTable = [this] { window_procedure_->Uninstall(); };
}

// Defaulted here, where the forward-declared part types are complete, so each unique_ptr can
// delete its object. Parts are destroyed in reverse declaration order.
TableApplication::~TableApplication() = default;

// Passes FormLoad the same lock and window procedure the constructor wired, so the load works on
// the parts already connected above.
bool TableApplication::Start(const StartupInputs& inputs) {
  return FormLoad(inputs, state_, *form_, hooks_, *instance_lock_, *window_procedure_);
}

}  // namespace heming
