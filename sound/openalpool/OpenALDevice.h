#pragma once

#include <cstdint>

namespace mv::sound
{

// The process-wide OpenAL device and context.

// Opens the default output device and makes a context current; without a device logs why, and the
// game runs silent. With `first` set also creates the channel pool and starts listening for changes
// of the default device, whatever the result.
bool InitAudioDevice(bool first);
// Once per frame: after a device failed to open and the game has since played a moment, shows
// "Cannot initialize audio subsystem." (once per failure), over what the game shows.
void ShowDueDeviceWarning();
// Opening a device can take a while (a sound server to reach, the mixer to set up): this starts
// it on a worker thread, and the next InitAudioDevice with `first` set takes the device it opened
// and reports as if it had opened it itself. Does nothing while a device is open.
void BeginOpeningAudioDevice();
// Destroys the pool (and stops listening) when asked, then releases the context and the device
// (and one opened ahead that nobody took).
void ShutdownAudioDevice(bool destroyPool);
// Parks the channels, reopens the default device and restarts the channels that were busy, where
// they would have been. Runs on the thread that reports the change.
void OnAudioDeviceChanged();

// Instead of the default device, OpenAL Soft's loopback device at `frequency` (stereo, 16-bit),
// which mixes only when RenderLoopback asks it to: whoever renders keeps the mix in step with game
// time. 0 goes back to the default device. Takes effect at the next InitAudioDevice.
void UseLoopbackDevice(int frequency);
// Mixes the next `frames` frames of the loopback device into `samples` (interleaved left, right);
// false when no loopback device is open.
bool RenderLoopback(int16_t* samples, int frames);

// A device is open / a context is current.
bool HasAudioDevice();
bool HasAudioContext();

// Each reports a pending OpenAL error (context or source and buffer) and returns true when none
// was pending; `line` is where the check stands.
bool CheckAlcError(int line);
bool CheckAlError(int line);

} // namespace mv::sound
