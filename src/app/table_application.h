#pragma once

#include <memory>

#include "app/app_hooks.h"
#include "app/startup.h"
#include "app/table_state.h"

namespace heming {

class MainForm;
class MessageDispatcher;
class ReadyButton;
class SingleInstanceLock;
class TableHost;
class TableWindowProcedure;

// The running client: owns the one table state and everything that works on it.
class TableApplication {
 public:
  explicit TableApplication(AppHooks hooks);
  ~TableApplication();

  // Runs the table window's load; false when the program ends there.
  bool Start(const StartupInputs& inputs);

  TableState& State() { return state_; }
  MainForm& Form() { return *form_; }
  AppHooks& Hooks() { return hooks_; }

 private:
  AppHooks hooks_;
  TableState state_;
  std::unique_ptr<SingleInstanceLock> instance_lock_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<MessageDispatcher> dispatcher_;
  std::unique_ptr<TableHost> host_;
  std::unique_ptr<ReadyButton> ready_button_;
  std::unique_ptr<TableWindowProcedure> window_procedure_;
};

}  // namespace heming
