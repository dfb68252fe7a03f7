// Stand-in until the SDL window lands: no window, no screenshots.
#include "HostWindow.h"

std::unique_ptr<HostWindow> makeSdlWindow(bool, float, const std::string&) { return nullptr; }
