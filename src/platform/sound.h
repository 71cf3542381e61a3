#pragma once

#include <QString>

// The sound layer's calls. They are silent until the sound layer arrives.
namespace heming {

// Plays the wave file `file` once, or over and over when `loop`.
void PlayWave(const QString& file, bool loop);

// The volume of the wave that plays; 3000 is full volume.
void SetWaveVolume(int level);

}  // namespace heming
