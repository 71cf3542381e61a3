/*
 * Declares the application object that owns the client's single table state and connection state,
 * together with every part that reads or changes them. Parts are held through unique_ptr to
 * forward-declared types, so this header needs only the state, connection and hook headers.
 */
#pragma once

#include <memory>

#include "app/startup.h"
#include "model/table_state.h"
#include "net/connection_state.h"
#include "platform/app_hooks.h"

namespace heming {

class GameView;
class MainForm;
class MessageDispatcher;
class PlayActions;
class ReadyButton;
class RecordButtons;
class SeatingView;
class SettingsButton;
class SingleInstanceLock;
class ChatView;
class ClientTickHost;
class ExitButtons;
class TableWindowProcedure;
class Toolbar;

// The running client: owns the one table state and everything that works on it.
class TableApplication {
 public:
  // The hooks are taken by value and moved into hooks_, and the parts reference that member.
  explicit TableApplication(AppHooks hooks);
  // Defined out of line because the unique_ptr members point to types that are incomplete here.
  ~TableApplication();

  // Runs the table window's load; false when the program ends there.
  bool Start(const StartupInputs& inputs);

  // These return references into the application, valid only as long as it lives.
  TableState& State() { return state_; }
  ConnectionState& Connection() { return connection_; }
  MainForm& Form() { return *form_; }
  AppHooks& Hooks() { return hooks_; }

 private:
  // Field order is construction order: these three must precede every part that stores a reference
  // to them.
  AppHooks hooks_;
  TableState state_;
  ConnectionState connection_;
  std::unique_ptr<SingleInstanceLock> instance_lock_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<SeatingView> seating_view_;
  std::unique_ptr<GameView> game_view_;
  std::unique_ptr<ChatView> chat_view_;
  std::unique_ptr<MessageDispatcher> dispatcher_;
  std::unique_ptr<PlayActions> play_actions_;
  std::unique_ptr<ClientTickHost> host_;
  std::unique_ptr<ReadyButton> ready_button_;
  std::unique_ptr<Toolbar> toolbar_;
  std::unique_ptr<RecordButtons> record_buttons_;
  std::unique_ptr<ExitButtons> exit_buttons_;
  std::unique_ptr<SettingsButton> settings_button_;
  // Declared last, so it is built after form_ and its controls, and destroyed first.
  std::unique_ptr<TableWindowProcedure> window_procedure_;
};

}  // namespace heming
