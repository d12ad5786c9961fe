#include "app/shell/StatusText.h"

#include "base/format.h"

namespace {

constexpr std::uint16_t kNamedGroup = 325;
constexpr std::uint16_t kAnonymousGroup = 326;

} // namespace

std::u16string FormatStatusText(const PrefSetStatus& status) {
    std::u16string text = base::format(
        status.assessing ? u"Assessing: No changes allowed. PS: %s" : u"PS: %s", status.setName);
    if (status.classId == kNamedGroup)
        text += base::format(u" - %s", status.respondentName);
    else if (status.classId == kAnonymousGroup)
        text += status.respondent == 0 ? u" - Consensus" : u" - Average";
    return text;
}
