// AssessmentSummary: every assessment of one preference set in words and small tables: the
// single-measure and multi-measure utility functions, the uncertain levels and, in a group
// analysis, the answers behind each group assessment. One walk draws the picture and writes
// the text.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/views/CMavQZNView.h"

class ReportWriter;
class tradeset;

class AssessmentSummary : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_ASSESSMENT_SUMMARY;

    AssessmentSummary();

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

private:
    // The whole report into the picture (lines null) or the text.
    void Write(ReportWriter& out);
    void WriteProbabilityDetails(ReportWriter& out);
    void WriteGroupDetails(ReportWriter& out);
    void Heading(ReportWriter& out, const char16_t* text, int before, int after);
};
