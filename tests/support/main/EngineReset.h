// Puts the engine's singletons back to a fresh start, as a program of its own would see them.
#pragma once

namespace testsupport {
void resetEngine();
} // namespace testsupport
