#pragma once
// The utility the host shows in its utility panel: two rollouts, four settings and
// the "Translate!" command.
#include "host/HostTypes.h"
#include "host/UtilityObj.h"
#include "translate/Chromabind.h"
#include "ui/WindowSystem.h"

class ICustButton;
class IUtil;

class TranslatorUtility : public UtilityObj {
public:
    explicit TranslatorUtility(ui::WindowSystem& windowSystem) : translator(windowSystem) {}

    void BeginEditParams(Interface* ip, IUtil* iu) override;
    void EndEditParams(Interface* ip, IUtil* iu) override;
    // The utility does not follow the selection.
    void SelectionSetChanged(Interface* ip, IUtil* iu) override;
    // Nothing to free: the object is static.
    void DeleteThis() override;
    void SetStartupParam(const char* param) override;

    // The main rollout's side: called by its dialog procedure.
    void InitPanel(HostWindow panel);
    void DestroyPanel();
    void Command(HostWindow panel, int control);

    // The utility panel's handle for closing the utility; none while it is not open.
    IUtil* iu = nullptr;
    HostWindow hPanel = nullptr;
    HostWindow hAbout = nullptr;
    // The custom button of "Translate!", held while the main rollout exists.
    ICustButton* iTranslate = nullptr;
    // The host interface while open (translator.ip), the settings, table and node list.
    Chromabind translator;
};

// The library's one utility object.
TranslatorUtility& TheTranslatorUtility();
