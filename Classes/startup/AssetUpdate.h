// Applies one resource package at a time: downloads a zip into a fixed temporary file in the
// writable folder, unpacks every entry there under its relative name, puts the writable folder
// first in the search paths, removes the zip and tells the delegate. Unpacking runs on the main
// thread inside the download's callback, so the frame loop waits for it.
#pragma once
#include <string>

#include "eng/Ref.h"
#include "eng/Weak.h"

class AssetUpdateDelegate;

class AssetUpdate : public eng::Ref {
  public:
    static constexpr const char* kTempFileName = "qv2-update-temp-package.zip";
    // Longest entry name accepted, in bytes; a longer one would be cut to a different path.
    static constexpr size_t kMaxEntryName = 511;

    // Hold the updater in an eng::Ptr: a download keeps it alive until its callback has run.
    // The delegate is not owned and may be null; when it is an eng::Ref it is watched weakly and
    // is not told anything once it has been destroyed.
    explicit AssetUpdate(AssetUpdateDelegate* delegate = nullptr);

    // Starts downloading the package at `address`; the outcome reaches the delegate later.
    // One download at a time: wait for finishUpdated before the next start.
    virtual void start(const char* address);
    // Puts the storage path at the front of the search paths (once, however often it is called).
    void setSearchPath();
    // The writable folder, ending in "/" unless it is empty.
    const std::string& getStoragePath() const { return storagePath_; }
    // The address of the download under way; empty when idle.
    const std::string& getPackageAddress() const { return packageAddress_; }
    // Storage path + kTempFileName.
    std::string getTempFilePath() const { return storagePath_ + kTempFileName; }

    // Unpacks the temporary file into the storage path. False on the first failure, which is
    // logged; entries written before it stay. An absolute name, a ".." part or an over-long name
    // is refused (nothing written for it) and fails the package.
    bool uncompress();
    // Makes a directory (and missing parents); true when it exists afterwards.
    bool createDirectory(const char* path);
    // Appends "/" to a storage path that is not empty and does not end in "/".
    void checkStoragePath();

  protected:
    ~AssetUpdate() override;
    // Removes the downloaded zip once it is unpacked; a test seam for a removal that fails.
    virtual bool removeTempFile(const std::string& path);

  private:
    void compRequest(bool downloaded);
    void finish(bool ok);

    eng::Weak<AssetUpdateDelegate> delegate_; // a delegate that is a Ref is told only while it lives
    std::string storagePath_;
    std::string packageAddress_;
};
