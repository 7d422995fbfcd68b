#pragma once

class Interface;
class IUtil;

// A plug-in shown in the host's utility command panel.
class UtilityObj {
public:
    // The user opened the utility: ip and iu stay valid until EndEditParams.
    virtual void BeginEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void EndEditParams(Interface* ip, IUtil* iu) = 0;
    virtual void SelectionSetChanged(Interface* ip, IUtil* iu);
    // The host is done with the object.
    virtual void DeleteThis() = 0;
    // A text given to the host at start-up for this utility.
    virtual void SetStartupParam(const char* param);

protected:
    ~UtilityObj() = default;
};

inline void UtilityObj::SelectionSetChanged(Interface*, IUtil*) {}
inline void UtilityObj::SetStartupParam(const char*) {}
