/*
 * Routes the window calls through one process-wide WindowSystem that the forms layer may replace.
 * The base class is an empty desktop whose only window is Desktop, sized from the screen metrics.
 * Each call copies the shared_ptr under systemMutex and then calls outside the lock, so a system
 * replaced by InstallWindowSystem stays alive until the calls already in it return.
 */
#include "platform/win32/WindowSystem.h"

#include "platform/win32/LastError.h"
#include "platform/win32/SystemInfo.h"

#include <mutex>

namespace orvex::win32 {
namespace {

// The fixed desktop handle: GetWindowRect accepts only this window, and InvalidateRect accepts it
// or 0.
constexpr HWND Desktop = 0x10010;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

std::mutex systemMutex;

std::shared_ptr<WindowSystem>& Installed() {
    static std::shared_ptr<WindowSystem> system = std::make_shared<WindowSystem>();
    return system;
}

std::shared_ptr<WindowSystem> Current() {
    std::lock_guard lock(systemMutex);
    return Installed();
}

}  // namespace

// With no windows, repainting "every window" (0) or the desktop succeeds and does nothing.
bool WindowSystem::InvalidateRect(HWND window, const RECT*, bool) { return window == 0 || window == Desktop; }

HWND WindowSystem::GetActiveWindow() { return 0; }

HWND WindowSystem::SetFocus(HWND) { return 0; }

HWND WindowSystem::FindWindow(const std::string&, const std::string&) { return 0; }

bool WindowSystem::GetWindowRect(HWND window, RECT* rectangle) {
    if (window != Desktop || !rectangle) return false;
    *rectangle = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return true;
}

HWND WindowSystem::GetDesktopWindow() { return Desktop; }

void InstallWindowSystem(std::shared_ptr<WindowSystem> system) {
    std::lock_guard lock(systemMutex);
    // nullptr puts a fresh empty desktop in place, so Current never returns null.
    Installed() = system ? std::move(system) : std::make_shared<WindowSystem>();
}

BOOL InvalidateRect(HWND window, const RECT* rectangle, BOOL erase) {
    if (Current()->InvalidateRect(window, rectangle, erase != FALSE)) return TRUE;
    // A false result, from the base class or from an installed system, becomes
    // ERROR_INVALID_WINDOW_HANDLE.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

HWND GetActiveWindow() { return Current()->GetActiveWindow(); }

HWND SetFocus(HWND window) { return Current()->SetFocus(window); }

HWND FindWindowA(const std::string& className, const std::string& title) {
    return Current()->FindWindow(className, title);
}

BOOL GetWindowRect(HWND window, RECT* rectangle) {
    // Same as InvalidateRect: a null rectangle and any window but the desktop both fail in the
    // base class.
    if (Current()->GetWindowRect(window, rectangle)) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

HWND GetDesktopWindow() { return Current()->GetDesktopWindow(); }

}  // namespace orvex::win32
