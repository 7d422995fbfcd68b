#pragma once
#include "host/HostTypes.h"

class Mtl;
class Object;

// A node of the scene graph.
class INode {
public:
    virtual const char* GetName() = 0;
    virtual int NumberOfChildren() = 0;
    virtual INode* GetChildNode(int i) = 0;
    // Non-zero when the node is rendered.
    virtual int Renderable() = 0;
    // None for a node without an object (a group head, for instance).
    virtual Object* GetObjectRef() = 0;
    virtual PackedColor GetWireColor() = 0;
    // None when the node has no material.
    virtual Mtl* GetMtl() = 0;
    // Recorded on the undo stack while theHold is holding.
    virtual void SetMtl(Mtl* mtl) = 0;

protected:
    ~INode() = default;
};
