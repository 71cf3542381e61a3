#pragma once

#include <QLabel>
#include <QObject>
#include <QWidget>
#include <array>
#include <memory>

#include "shell/table_controls.h"
#include "shell/table_view_state.h"

namespace heming {

class MainForm;

// The settings window "音效设置": switches the music, the system sounds, the function
// sounds and the table colour for the running program. Nothing is stored.
class VosSet : public QWidget {
  Q_OBJECT

 public:
  VosSet(TableViewState& view, TableControls& controls, QWidget* parent = nullptr);

  // 0 confirm, 1 cancel: hides the window; cancel first undoes every option toggled an
  // odd number of times since the window was last closed.
  void Command1Click(int index);
  // Toggles option `index` (0 music, 1 system sounds, 2 function sounds, 3 table
  // colour) and marks it changed.
  void Command2Click(int index);

  std::array<QLabel*, 2> Command1{};
  std::array<QLabel*, 4> Command2{};
  std::array<QLabel*, 4> Image1{};
  std::array<bool, 4> SettingChanged{};
  bool TableColourBlue = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Toggle(int index);
  void ShowButtonPicture(int index, int dialog_picture);

  TableViewState& view_;
  TableControls& controls_;
};

// Toolbar button 3 (设置): shows the settings window above the toolbar's corner, or
// hides it; the window is made at its first use.
class SettingsButton : public QObject {
  Q_OBJECT

 public:
  SettingsButton(MainForm& form, QObject* parent = nullptr);
  ~SettingsButton() override;

  void Click();
  // Null until the button was first clicked.
  VosSet* Window() { return window_.get(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainForm& form_;
  std::unique_ptr<VosSet> window_;
};

}  // namespace heming
