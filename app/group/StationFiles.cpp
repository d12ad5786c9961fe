#include "app/group/StationFiles.h"

#include <linux/limits.h>

#include <cerrno>

#include "base/text.h"
#include "model/core/dllfile.h"
#include "model/core/iostr.h"
#include "platform/core/Clock.h"
#include "platform/core/Services.h"

namespace stationfiles {

namespace {

constexpr std::int32_t kFirstTradeoffKind = 3001;
constexpr std::int32_t kLastTradeoffKind = 3004;
constexpr char16_t kLabels[] = u"Labels";
constexpr char16_t kNoLabels[] = u"NoLabels";

// The current stream: no analysis behind it, so 4-byte ints and 2-byte characters.
iostr stream(std::FILE* f) {
    return iostr(nullptr, f);
}

void readLabels(iostr& s, QuestionRecord& q) {
    std::u16string marker = s.readstring();
    q.labelled = marker == kLabels;
    if (!q.labelled) return;
    std::int32_t n = s.readint();
    if (n < 0 || n > iostr::maxstrlen) throw qzioerror();
    for (std::int32_t i = 0; i < n; ++i)
        q.labels.push_back(s.readstring());
}

} // namespace

bool HasNames(std::int32_t kind) {
    return kind == 8;
}

bool HasLabels(std::int32_t kind) {
    return kind == 10;
}

bool HasTradeoffText(std::int32_t kind) {
    return kind >= kFirstTradeoffKind && kind <= kLastTradeoffKind;
}

void WriteQuestion(std::FILE* f, const QuestionRecord& q) {
    iostr s = stream(f);
    s << std::u16string_view(q.text) << q.lowbound << q.highbound << q.kind << q.hasBenchmark
      << q.benchmark;
    if (HasNames(q.kind)) s << std::u16string_view(q.name1) << std::u16string_view(q.name2);
    if (HasLabels(q.kind)) {
        if (q.labelled) {
            s << kLabels << static_cast<std::int32_t>(q.labels.size());
            for (const std::u16string& label : q.labels)
                s << std::u16string_view(label);
        } else {
            s << kNoLabels;
        }
    }
    if (HasTradeoffText(q.kind)) s << std::u16string_view(q.tradeoffText);
}

void WriteText(std::FILE* f, std::u16string_view text) {
    iostr s = stream(f);
    s << text;
}

void WriteResponse(std::FILE* f, const Response& r) {
    iostr s = stream(f);
    s << std::u16string_view(r.response) << std::u16string_view(r.comment);
}

std::optional<QuestionRecord> ReadQuestion(std::FILE* f) {
    try {
        iostr s = stream(f);
        QuestionRecord q;
        q.text = s.readstring();
        s >> q.lowbound >> q.highbound;
        q.kind = s.readint();
        s >> q.hasBenchmark >> q.benchmark;
        if (HasNames(q.kind)) {
            q.name1 = s.readstring();
            q.name2 = s.readstring();
        }
        if (HasLabels(q.kind)) readLabels(s, q);
        if (HasTradeoffText(q.kind)) q.tradeoffText = s.readstring();
        return q;
    } catch (const qzioerror&) {
        return std::nullopt;
    }
}

std::optional<std::u16string> ReadText(std::FILE* f) {
    try {
        iostr s = stream(f);
        return s.readstring();
    } catch (const qzioerror&) {
        return std::nullopt;
    }
}

std::optional<Response> ReadResponse(std::FILE* f) {
    try {
        iostr s = stream(f);
        Response r;
        r.response = s.readstring();
        r.comment = s.readstring();
        return r;
    } catch (const qzioerror&) {
        return std::nullopt;
    }
}

std::optional<std::u16string> JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    path += name;
    // The system takes paths of fewer than PATH_MAX bytes.
    if (base::toUtf8(path).size() >= PATH_MAX) return std::nullopt;
    return path;
}

std::FILE* RetryOpen(const std::u16string& path, const char16_t* mode, int shflag, int attempts,
                     int waitMs) {
    platform::Clock& clock = platform::CurrentClock();
    for (int attempt = 1;; ++attempt) {
        std::FILE* f = _dllfsopen(path.c_str(), mode, shflag);
        if (f) return f;
        if (errno != EWOULDBLOCK || attempt >= attempts) return nullptr;
        clock.SleepUntil(clock.NowMs() + waitMs);
    }
}

} // namespace stationfiles
