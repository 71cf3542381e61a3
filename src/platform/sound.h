#pragma once

#include <QString>

// The client's sound: one audio device and one current sound. Playing a sound always
// replaces the one before it, so the looping music stops at the first event sound.
namespace heming {

// The three switches, all on at start-up. FunctionSoundOn also stands for a working
// audio device: it falls to false when the device cannot be opened.
struct SoundSwitches {
  bool MusicOn = true;
  bool SystemSoundOn = true;
  bool FunctionSoundOn = true;
};

SoundSwitches& Switches();

// The sound files the client names by role, filled by SetUpSoundPaths.
struct SoundPaths {
  QString Music;             // looping background music
  QString CountdownWarning;  // each of the last five seconds of a countdown
  QString VoiceFolder;       // the chat voice phrases, ending in "/"
};

const SoundPaths& SoundFiles();

// The full volume of SetWaveVolume; 0 is 30 dB below it.
constexpr int kFullVolume = 3000;

// Fills SoundFiles from the folder that holds the program.
void SetUpSoundPaths(const QString& program_folder);

// Takes the default audio output; without one FunctionSoundOn becomes false and no
// sound plays.
void OpenSoundDevice();

// Replaces the current sound by the wave file `file`, played once or over and over
// when `loop`. A file that cannot be read plays nothing and changes no switch.
void PlayWave(const QString& file, bool loop);

// The countdown warning of each of a countdown's last seconds, at full volume; function
// sounds off (or no audio device) silence it.
void PlayCountdownWarning();

// Stops the current sound; the next PlayWave replaces it.
void StopWave();

// The current sound's volume, 0..kFullVolume (hundredths of a decibel above -30 dB);
// a level outside that range changes nothing.
void SetWaveVolume(int level);

}  // namespace heming
