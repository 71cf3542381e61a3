#pragma once

#include <array>
#include <cstdint>

namespace heming {

// One task of the 50 ms tick: armed by setting its flag and zeroing its counter.
struct TickTask {
  bool Flag = false;
  std::int16_t Counter = 0;

  void Arm() {
    Flag = true;
    Counter = 0;
  }
};

struct TickTasks {
  TickTask SendTask;
  TickTask ReceiveTask;
  TickTask LoginTask;
  TickTask BlinkTask;
  TickTask LinkWatchTask;
  TickTask TurnCountdownTask;
  TickTask StartCountdownTask;

  std::array<TickTask*, 7> All() {
    return {&SendTask,      &ReceiveTask,       &LoginTask,         &BlinkTask,
            &LinkWatchTask, &TurnCountdownTask, &StartCountdownTask};
  }
};

}  // namespace heming
