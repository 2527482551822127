// The headless backend: a virtual screen for tests and scripted runs. Input is
// injected at screen coordinates; time is virtual and moves only when told.
#pragma once

#include "win16.h"

#include <functional>
#include <string>

namespace platform::headless {

// Starts the platform on a fresh headless screen (Shutdown ends it).
void Start(int screenWidth = 640, int screenHeight = 480);

// Input at screen coordinates, queued like real input: it reaches windows as
// the queue is pumped.
void MouseMove(int x, int y);
void MouseDown(int button = 1);
void MouseUp(int button = 1);
void Click(int x, int y); // move, press and release the left button
void KeyDown(int vk, uint8_t ch = 0);
void KeyUp(int vk);
void Key(int vk, uint8_t ch = 0);     // press and release
void Type(const std::string& cp1252); // each character as a key press
void Chord(int modifierVk, int vk);   // e.g. Ctrl+C: VK_CONTROL, 'C'
// The application loses the activation to another program (top 0) or gets it back.
void Activate(HWND top);

// The top-level window the host was last told holds the pointer (0: none).
HWND GrabbedTop();

// Dispatches everything queued, as a message loop would, giving each message
// to IsDialogMessage of dialog first when dialog is not 0. Returns the count.
int Pump(HWND dialog = 0);
// Virtual time: moves the clock on; due timers fire at the next pump.
void AdvanceTime(int ms);

// A step for a running message loop: when the loop finds the queue empty it
// runs the next step. When no step is left, the loop receives WM_QUIT with
// ExhaustedExitCode, so a test never hangs.
void Script(std::function<void()> step);
constexpr int ExhaustedExitCode = -99;
int PendingSteps();

// The pixels of a top-level window handed to the screen since the last call,
// as one rectangle of its client area (empty when none).
RECT TakePresented(HWND top);

// Message boxes are answered OK at once, unseen, unless shown: then a box is
// a real window whose loop runs the script until it is answered.
void ShowMessageBoxes(bool show);

// The desktop clipboard as other programs use it. Another program takes it
// and offers text (its bytes as sent, NULs and all), or offers none (null:
// it refuses or never answers); or its owner exits, leaving it to nobody.
// Our own next copy takes it back.
void OtherProgramTakesClipboard(const std::string* text);
void ClipboardOwnerExits();
// How many times another program's text was asked for.
int ClipboardTextRequests();

// Captures: a window's client area, or the whole screen with simple frames
// and captions, as 24-bit PNG files. False when the file cannot be written.
bool CaptureClientPng(HWND hwnd, const std::string& path);
bool CaptureScreenPng(const std::string& path);
// The colour at a point of a window's client area, as COLORREF.
COLORREF ClientPixel(HWND hwnd, int x, int y);

} // namespace platform::headless
