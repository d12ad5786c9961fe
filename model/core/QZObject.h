// QZObject: base of the model objects that can be stored in the analysis file.
#pragma once

#include "model/core/Obj.h"

class analysis;

class QZObject : public Obj {
public:
    std::uint16_t isA() const override;
    // True only when the other object answers the same class id and is this very object.
    bool isEqual(const Obj& other) const override;

    virtual QZObject* fixupgrp() { return this; }
    // Called right after the object has been read, with the analysis' group flag. Returns the
    // object that takes the read object's place; a class that converts itself deletes itself.
    virtual QZObject* fixupgrp(bool group) { return this; }
    virtual bool isalevel() { return false; }
    // Write and read the object's own record on the analysis' writing or reading stream.
    virtual void write(analysis* a) {}
    virtual void read(analysis* a) {}
};
