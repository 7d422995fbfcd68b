#pragma once
#include <cstdint>

#include "host/HostTypes.h"

class INode;
class MtlBaseLib;

// Directory identifier of the host's material libraries.
constexpr int APP_MATLIB_DIR = 14;

// Rollout flag: the page starts rolled up.
constexpr unsigned long APPENDROLL_CLOSED = 1;

// Category of rollouts that have no category of their own.
constexpr int ROLLUP_CAT_STANDARD = 4000;

// What the host offers a plug-in while its utility is open.
class Interface {
public:
    // Creates the dialog resource dialogId of module as a page of the command panel.
    virtual HostWindow AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                                     const char* title, std::intptr_t param = 0,
                                     unsigned long flags = 0,
                                     int category = ROLLUP_CAT_STANDARD) = 0;
    virtual void DeleteRollupPage(HostWindow page) = 0;

    virtual INode* GetRootNode() = 0;
    virtual MtlBaseLib& GetSceneMtls() = 0;
    // A host directory by identifier; the text stays valid while the host runs.
    virtual const char* GetDir(int which) = 0;

    // Non-zero when the progress display started.
    virtual int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                              void* argument) = 0;
    virtual void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) = 0;
    virtual void ProgressEnd() = 0;
    // Non-zero once the user asked to cancel.
    virtual int GetCancel() = 0;

    virtual void ForceCompleteRedraw(int doDisabled = 1) = 0;

protected:
    ~Interface() = default;
};

// The utility panel's side: lets an open utility close itself.
class IUtil {
public:
    virtual void CloseUtility() = 0;

protected:
    ~IUtil() = default;
};
