// grpNumInfo and its kinds: records through which a preference set hands its group answers to
// the application's group export, one row each.
#pragma once

#include <memory>
#include <string>
#include <vector>

class alter;
class measure;
class number;
class strvect;

// One group answer; the number belongs to the preference set, not to the record.
class grpNumInfo {
public:
    explicit grpNumInfo(number* n = nullptr) : num(n) {}
    grpNumInfo(const grpNumInfo&) = delete;
    grpNumInfo& operator=(const grpNumInfo&) = delete;
    virtual ~grpNumInfo() = default;

    // The texts of the record's export row; null when the kind makes no row.
    virtual std::unique_ptr<strvect> rowtexts();

    number* num; // not owned
};

// The records a preference set hands out; the list owns them.
using grpinfolist = std::vector<std::unique_ptr<grpNumInfo>>;

// A group level: an alternative's answers on a measure.
class grpLevelInfo : public grpNumInfo {
public:
    grpLevelInfo(number* n, measure* m, alter* x) : grpNumInfo(n), infomeas(m), infoalt(x) {}
    // The measure's and the alternative's displayed names, the measure's units, then every
    // slot's answer with "%g", the consensus first.
    std::unique_ptr<strvect> rowtexts() override;

    measure* infomeas; // not owned
    alter* infoalt;    // not owned
};

// The kinds below exist for the application's export but are never made by the library: what
// their fields would hold is not defined, so they carry untyped references and texts only.
class grpSUFInfo : public grpNumInfo {
public:
    const void* ref1 = nullptr;
    const void* ref2 = nullptr;
};

class grpTextInfo : public grpNumInfo {
public:
    const void* ref = nullptr;
    std::u16string text1;
};

class grpSUFDirectInfo : public grpTextInfo {};
class grpMUFDirectInfo : public grpTextInfo {};
class grpMUFSmartInfo : public grpTextInfo {};
class grpMUFSmarterInfo : public grpTextInfo {};

class grpAHPInfo : public grpNumInfo {
public:
    const void* ref = nullptr;
    std::u16string text1;
    std::u16string text2;
};

class grpSUFAHPInfo : public grpAHPInfo {};
class grpMUFAHPInfo : public grpAHPInfo {};

class grpTradeInfo : public grpNumInfo {
public:
    const void* ref1 = nullptr;
    std::u16string text1;
    std::u16string text2;
    const void* ref2 = nullptr;
};
