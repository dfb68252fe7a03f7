// Told the outcome of one resource package (see AssetUpdate).
#pragma once

class AssetUpdateDelegate {
  public:
    virtual ~AssetUpdateDelegate() = default;
    // Once per AssetUpdate::start, on the main thread: true when the whole package was unpacked
    // and the writable folder put first in the search paths, false otherwise. The updater is idle
    // again when this runs, so the next package may be started from here.
    virtual void finishUpdated(bool ok) { (void)ok; }
};
