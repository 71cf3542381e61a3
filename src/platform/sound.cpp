/*
 * Keeps process-wide sound state in function-local statics: the switches, the file paths, and one
 * device record with the output and the current effect. PlayWave does nothing until
 * OpenSoundDevice has opened the device. Each PlayWave stops and deletes the previous effect
 * before creating the next, so at most one sound plays at a time. SetWaveVolume acts only on the
 * current effect.
 */
#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <cmath>

namespace heming {
namespace {

constexpr double kHundredthsPerAmplitudeDecade = 2000.0;  // 20 dB per tenfold amplitude

struct SoundDevice {
  bool Open = false;
  QAudioDevice Output;
  // QPointer turns null when the effect is destroyed, so StopWave and SetWaveVolume test it before
  // use.
  QPointer<QSoundEffect> Current;
};

SoundDevice& Device() {
  static SoundDevice device;
  return device;
}

SoundPaths& MutablePaths() {
  static SoundPaths paths;
  return paths;
}

}  // namespace

SoundSwitches& Switches() {
  static SoundSwitches switches;
  return switches;
}

const SoundPaths& SoundFiles() { return MutablePaths(); }

void SetUpSoundPaths(const QString& program_folder) {
  const QString common = program_folder + QStringLiteral("/../common/");
  SoundPaths& paths = MutablePaths();
  paths.Music = common + QStringLiteral("music/majiang.wav");
  paths.CountdownWarning = common + QStringLiteral("music/tishi.wav");
  paths.VoiceFolder = common + QStringLiteral("tianjin/");
}

void OpenSoundDevice() {
  SoundDevice& device = Device();
  // Later calls keep the output chosen by the first successful call.
  if (device.Open) return;
  // Without an audio server there is no output at all; a sound effect started then
  // would report playing forever, so nothing is started.
  if (QMediaDevices::audioOutputs().isEmpty()) {
    // The device stays closed, so every later PlayWave returns at once.
    Switches().FunctionSoundOn = false;
    return;
  }
  device.Output = QMediaDevices::defaultAudioOutput();
  device.Open = true;
}

void PlayWave(const QString& file, bool loop) {
  SoundDevice& device = Device();
  if (!device.Open) return;
  // The previous sound is stopped and deleted before anything else, so a missing file still
  // silences it and leaves no current sound.
  StopWave();
  delete device.Current;
  if (!QFileInfo(file).isFile()) return;
  // Owned by the application so that it goes before the audio backend does.
  auto* effect = new QSoundEffect(device.Output, QCoreApplication::instance());
  effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
  effect->setSource(QUrl::fromLocalFile(file));
  effect->play();
  device.Current = effect;
}

void PlayCountdownWarning() {
  if (!Switches().FunctionSoundOn) return;
  PlayWave(SoundFiles().CountdownWarning, false);
  // The volume is set after PlayWave because it applies only to the current effect; if the file is
  // missing there is none, and the call changes nothing.
  SetWaveVolume(kFullVolume);
}

void StopWave() {
  SoundDevice& device = Device();
  if (device.Current) device.Current->stop();
}

void SetWaveVolume(int level) {
  SoundDevice& device = Device();
  if (!device.Current || level < 0 || level > kFullVolume) return;
  // Hundredths of a decibel are mapped to amplitude: 3000 gives 10^0 = 1.0, 1000 gives 10^-1 = 0.1
  // (-20 dB), and 0 gives about 0.032 (-30 dB).
  device.Current->setVolume(
      static_cast<float>(std::pow(10.0, (level - kFullVolume) / kHundredthsPerAmplitudeDecade)));
}

}  // namespace heming
