#pragma once
#include "host/HostTypes.h"

class Interface;

// A class identifier: two 32-bit words that name a plug-in class for good.
class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(unsigned long a, unsigned long b) : a_(a), b_(b) {}
    constexpr unsigned long PartA() const { return a_; }
    constexpr unsigned long PartB() const { return b_; }
    constexpr bool operator==(const Class_ID& other) const {
        return a_ == other.a_ && b_ == other.b_;
    }
    constexpr bool operator!=(const Class_ID& other) const { return !(*this == other); }

private:
    unsigned long a_ = 0xFFFFFFFFul;
    unsigned long b_ = 0xFFFFFFFFul;
};

// What a plug-in library tells the host about one of its classes.
class ClassDesc {
public:
    // Non-zero when the class appears in the host's lists.
    virtual int IsPublic() = 0;
    // An object of the class; loading is non-zero while a scene file is read.
    virtual void* Create(int loading = 0) = 0;
    virtual const char* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    // The heading under which the host lists the class.
    virtual const char* Category() = 0;

    // Questions with the host's default answers.
    virtual int OkToCreate(Interface* ip);
    virtual int HasClassParams();
    virtual void ResetClassParams(int fileReset);

protected:
    ~ClassDesc() = default;
};

inline int ClassDesc::OkToCreate(Interface*) { return 1; }
inline int ClassDesc::HasClassParams() { return 0; }
inline void ClassDesc::ResetClassParams(int) {}
