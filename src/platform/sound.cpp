#include "platform/sound.h"

namespace heming {

void PlayWave(const QString&, bool) {}

void SetWaveVolume(int) {}

}  // namespace heming
