#pragma once
// The one seam between the logic and the window system: message boxes and the
// open-file dialog. The Windows shell passes these straight to the system; the
// command and the tests have their own implementations.
#include <cstddef>
#include <string>

#include "host/HostTypes.h"

namespace ui {

// Message box styles and answers, with the window system's values.
constexpr unsigned kMbOk = 0x00000000;
constexpr unsigned kMbYesNo = 0x00000004;
constexpr unsigned kMbIconError = 0x00000010;
constexpr unsigned kMbIconQuestion = 0x00000020;
constexpr unsigned kMbIconInformation = 0x00000040;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// Open-file dialog flag: only an existing file can be chosen.
constexpr unsigned long kOfnFileMustExist = 0x00001000;

constexpr std::size_t kMaxPath = 260;

// The parameters of an open-file dialog, laid out as the system's dialog wants them.
struct OpenFileRequest {
    HostWindow owner = nullptr;
    HostModule module = nullptr;
    // Pairs of description and pattern, each ending in a zero, the list ending in a
    // second zero.
    std::string filter;
    int filterIndex = 0;
    // Receives the chosen path; starts empty.
    char fileName[kMaxPath] = {};
    // Receives the chosen file's name without its folder.
    char fileTitle[kMaxPath] = {};
    // Empty: the dialog picks its own starting folder.
    std::string initialDir;
    unsigned long flags = 0;
    std::string defaultExtension;
};

class WindowSystem {
public:
    // Shows a message box and answers the pressed button's identifier.
    virtual int ShowMessageBox(HostWindow owner, const std::string& text,
                               const std::string& caption, unsigned style) = 0;
    // True when the user chose a file; its path is then in request.fileName.
    virtual bool RunOpenFileDialog(OpenFileRequest& request) = 0;
    // The dialog's error code after RunOpenFileDialog answered false; 0 for a cancel.
    virtual unsigned long LastDialogError() = 0;

protected:
    ~WindowSystem() = default;
};

}  // namespace ui
