// interact and multiact: the interaction term of a MUF, plain (none) or rule-based.
#pragma once

#include <cstdint>

#include "model/core/QZObject.h"

class member;
class muf;

// The plain term: no interaction, the MUF stays additive. The base of every term.
class interact : public QZObject {
public:
    interact() = default;

    std::uint16_t isA() const override;
    // Record: int status.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // Solves the MUF's k from the term's judgement; 1 when k was set or none was needed.
    virtual int solvek(muf* m);
    virtual const char16_t* intername();
    // A copy of the term for a MUF being pasted.
    virtual interact* dup(muf* target);
    // A member is being deleted.
    virtual void delmember(member* m) {}
    // Records what a paste needs to find the term's members again (their unique numbers), for
    // a clipboard copy of its MUF; nothing here.
    virtual void recordunique() {}

    std::int32_t status = 2; // 0 not assessed, 2 assessed
};

// A fixed rule over the member utilities in place of the weighted combination.
class multiact : public interact {
public:
    static constexpr int product = 1;
    static constexpr int unionof = 2;
    static constexpr int minimum = 3;
    static constexpr int maximum = 4;

    explicit multiact(int r = product) : rule(r) {}

    std::uint16_t isA() const override;
    // Record: int status, int rule (from file type 52 on; older files keep the product).
    void write(analysis* a) override;
    void read(analysis* a) override;
    int solvek(muf* m) override { return 1; }
    const char16_t* intername() override;
    interact* dup(muf* target) override;

    std::int32_t rule;
};

interact* makeinteract();
multiact* makemultiact();
