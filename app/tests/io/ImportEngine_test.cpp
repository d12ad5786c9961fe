// The import engine on small files: what each mode changes and counts, and bad files that
// leave the analysis exactly as it was.
#include <gtest/gtest.h>

#include "app/io/ImportCandidates.h"
#include "app/io/QZComma.h"
#include "app/io/QZTab.h"
#include "app/tests/io/IoTestSupport.h"
#include "model/core/cutcopies.h"
#include "model/core/problevel.h"

namespace {

using namespace iotest;

const std::string kHead = "ALTERNATIVE LEVELS\r\nNAME\tLABEL\tNUMBER\tNUMBER\r\nNAME\tRisk\tCost\tParts\r\n";

class EngineTest : public IoTest {
protected:
    // A tab file of the given bytes, opened as the wizard's pairing page opens it, each field
    // paired with the column of its name.
    std::unique_ptr<QZTab> Paired(const std::string& bytes, int mode) {
        WriteBytes(scratch / "in.tab", bytes);
        auto tab = std::make_unique<QZTab>(&ana);
        tab->path = scratch.file("in.tab");
        tab->importMode = mode;
        EXPECT_TRUE(tab->OpenForRead() && tab->ReadHeader());
        tab->fieldCount = tab->ReadFieldNames();
        tab->BuildUpdateColumns();
        for (int i = 0; i < tab->fieldCount; ++i)
            for (namedclass* c : tab->columns)
                if (tab->fieldNames[i] == c->name()) {
                    tab->fieldColumns[i] = c;
                    ++tab->fieldsPaired;
                }
        return tab;
    }
    std::unique_ptr<QZTab> NewAnalysisFrom(const std::string& bytes, int mode = 0) {
        WriteBytes(scratch / "in.tab", bytes);
        auto tab = std::make_unique<QZTab>(&ana);
        tab->path = scratch.file("in.tab");
        tab->importMode = mode;
        return tab;
    }
    std::string Saved() {
        std::u16string p = scratch.file("saved.qzn");
        EXPECT_TRUE(ana.saveqz(p.c_str()));
        return ReadBytes(scratch / "saved.qzn");
    }
    std::vector<std::u16string> Names() {
        std::vector<std::u16string> names;
        for (int i = 0; i < ana.numalts(); ++i)
            names.emplace_back(ana.a(i)->name());
        return names;
    }
};

TEST_F(EngineTest, NewAnalysisLearnsMeasuresLabelsAndRanges) {
    auto tab = NewAnalysisFrom(kHead + "A\tLow\t250\t4\r\nB\tHigh\t310\t2\r\nC\tLow\t300\t3\r\n");
    ASSERT_TRUE(tab->ImportNewAnalysis());
    EXPECT_EQ(tab->measuresAdded, 3);
    EXPECT_EQ(tab->alternativesAdded, 3);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    measure* risk = ana.m(0);
    ASSERT_TRUE(risk->labelled);
    EXPECT_EQ(risk->labels->GetItemsInContainer(), 2);
    EXPECT_EQ(std::u16string(risk->labels->str(0)), u"Low"); // order of first use
    EXPECT_EQ(risk->rangelow, 1.0);
    EXPECT_EQ(risk->rangehigh, 2.0);
    EXPECT_EQ(ana.m(1)->rangelow, 250.0);
    EXPECT_EQ(ana.m(1)->rangehigh, 310.0);
    EXPECT_EQ(std::u16string(ana.m(2)->lastupd), u"Parts");
    EXPECT_EQ(ana.a(1)->getlev(ana.m(1)), 310.0);
    EXPECT_EQ(LabelOf(ana.a(1), risk), u"High");
}

TEST_F(EngineTest, StructureOnlyKeepsOneDefaultAlternative) {
    auto tab = NewAnalysisFrom(kHead + "A\tLow\t250\t4\r\nB\tHigh\t310\t2\r\n", 4);
    ASSERT_TRUE(tab->ImportNewAnalysis());
    EXPECT_EQ(ana.numalts(), 1);
    EXPECT_EQ(ana.nummeas(), 3);
    EXPECT_EQ(ana.m(0)->labels->GetItemsInContainer(), 2);
    EXPECT_EQ(tab->importMode, 0);
}

// Ranges of zero width would break every utility function: they are widened to hold the
// values; a measure without any value gets 0 to 1.
TEST_F(EngineTest, ZeroWidthRangesAreWidened) {
    struct Case {
        std::string values;
        double low, high;
    };
    for (Case c : {Case{"5\t5", 0, 5}, Case{"-3\t-3", -3, 0}, Case{"0\t0", 0, 1}}) {
        SCOPED_TRACE(c.values);
        auto tab = NewAnalysisFrom("ALTERNATIVES\r\nNAME\tNUMBER\tNUMBER\r\nNAME\tM\tN\r\nA\t" +
                                   c.values + "\r\n");
        ASSERT_TRUE(tab->ImportNewAnalysis());
        EXPECT_EQ(ana.m(0)->rangelow, c.low);
        EXPECT_EQ(ana.m(0)->rangehigh, c.high);
        EXPECT_LT(ana.m(1)->rangelow, ana.m(1)->rangehigh);
    }
    auto none = NewAnalysisFrom("ALTERNATIVES\r\nNAME\tNUMBER\r\nNAME\tM\r\n");
    user.ExpectMessageBox(u"File contains no alternatives, QZN will create one", IDOK);
    ASSERT_TRUE(none->ImportNewAnalysis());
    EXPECT_EQ(ana.m(0)->rangelow, 0.0);
    EXPECT_EQ(ana.m(0)->rangehigh, 1.0);
    EXPECT_EQ(ana.numalts(), 1);
}

// A bad row is named with its line; the analysis is not reset or half changed.
TEST_F(EngineTest, BadRowsChangeNothingInAnyMode) {
    struct Case {
        std::string body;
        std::u16string message;
    };
    const std::vector<Case> cases = {
        {"A\tLow\t1\t1\r\n\r\nB\tLow\t2\t2\r\n",
         u"Too few fields in record, processing abandoned (line 5)"},
        {"A\tLow\t1\t1\r\nB\tLow\t2\r\n",
         u"Too few fields in record, processing abandoned (line 5)"},
        {"A\tLow\t1\tnan\r\n",
         u"Bad number \"nan\" in record, processing abandoned (line 4, field 4)"},
        {"A\tLow\t1\t-inf\r\n",
         u"Bad number \"-inf\" in record, processing abandoned (line 4, field 4)"},
        {"A\tLow\t1\t1e999\r\n",
         u"Bad number \"1e999\" in record, processing abandoned (line 4, field 4)"},
        {"A\tLow\t1\t1\r\nB\t" + std::string(1 << 20, 'x') + "\r\n",
         u"Record longer than 1 MB, processing abandoned (line 5)"},
    };
    for (int mode : {0, 1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " " << c.body.substr(0, 30));
            BuildRiskCost(ana);
            ana.modified = false;
            const std::string before = Saved();
            user.ExpectMessageBox(c.message, IDOK);
            bool imported = false;
            if (mode == 0) {
                imported = NewAnalysisFrom(kHead + c.body)->ImportNewAnalysis();
            } else {
                auto tab = Paired(kHead + c.body, mode);
                imported = mode == 1 ? tab->ImportUpdate() : tab->ImportUpdateAndAppend();
            }
            EXPECT_FALSE(imported);
            EXPECT_TRUE(Saved() == before) << "the analysis changed";
            EXPECT_TRUE(user.Done());
        }
    }
}

TEST_F(EngineTest, UpdateMatchesNamesExactlyAndCopiesPairedFields) {
    BuildRiskCost(ana);
    measure* cost = ana.m(1);
    category* parts = cost->categories.c(0);
    ana.a(1)->setlevel(cost, makeunif(cost, ana.a(1))); // an uncertain level is replaced
    auto tab = Paired(kHead + "a\tLow\t1\t1\r\nA  \tLow\t111\t11\r\nB\tHigh\t222\t22\r\n", 1);
    // Only Parts is paired: the measure with categories is offered as its categories.
    EXPECT_EQ(tab->columns, (std::vector<namedclass*>{ana.m(0), parts}));
    ASSERT_TRUE(tab->ImportUpdate());
    EXPECT_EQ(tab->alternativesUpdated, 2);
    EXPECT_EQ(LabelOf(ana.a(0), ana.m(0)), u"Low");
    EXPECT_EQ(ana.a(0)->getlev(parts), 11.0);
    EXPECT_EQ(ana.a(0)->getlev(cost), 250.0); // unpaired: kept
    EXPECT_EQ(ana.a(1)->getlev(parts), 22.0);
    EXPECT_EQ(ana.numalts(), 2);
    EXPECT_EQ(std::u16string(parts->lastupd), u"Parts");
}

// Mode 2: ids are record numbers; screened and matching records are skipped; the clipboard
// keeps what it held; a real alternative named like the placeholder stays.
TEST_F(EngineTest, AddAlternativesNumbersScreensAndKeepsTheClipboard) {
    BuildRiskCost(ana);
    ana.a(0)->setname(u"NEW ALTERNATIVE");
    ana.a(0)->setid(u"a");
    ana.a(1)->setid(u"b");
    cutalt* held = makecutalt(&ana);
    ana.setclipboard(held);
    auto tab = Paired(kHead + "X1\tBad\t1\t1\r\nX2\tLow\t2\t2\r\nB\tLow\t3\t3\r\n"
                              "X4\tNone\t4\t4\r\nX5\tHigh\t5\t5\r\n",
                      2);
    tab->applyCutoffs = true;
    ASSERT_TRUE(tab->ImportAddAlternatives());
    EXPECT_EQ(tab->recordsReviewed, 5);
    EXPECT_EQ(tab->recordsScreenedOut, 2);
    EXPECT_EQ(tab->alternativesAdded, 2);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"NEW ALTERNATIVE", u"B", u"X2", u"X5"}));
    EXPECT_EQ(std::u16string(ana.a(2)->id()), u"2");
    EXPECT_EQ(std::u16string(ana.a(3)->id()), u"5");
    EXPECT_EQ(ana.clipboard, held);
}

// A fresh analysis's untouched placeholder gives way to the imported alternatives.
TEST_F(EngineTest, AppendingReplacesAnUntouchedPlaceholder) {
    ana.initqz(true);
    ana.m(0)->setname(u"Cost");
    auto tab = Paired("ALTERNATIVES\r\nNAME\tNUMBER\r\nNAME\tCost\r\nP\t1\r\nQ\t2\r\n", 2);
    ASSERT_TRUE(tab->ImportAddAlternatives());
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"P", u"Q"}));
}

TEST_F(EngineTest, UpdateAndAppendCountsBoth) {
    BuildRiskCost(ana);
    auto tab = Paired(kHead + "B\tHigh\t9\t9\r\nC\tLow\t1\t1\r\nD\tLow\t1\t1\r\n", 3);
    tab->appendLimit = 9999;
    ASSERT_TRUE(tab->ImportUpdateAndAppend());
    EXPECT_EQ(tab->recordsReviewed, 3);
    EXPECT_EQ(tab->alternativesUpdated, 1);
    EXPECT_EQ(tab->alternativesAdded, 2);
    EXPECT_EQ(LabelOf(ana.a(1), ana.m(0)), u"High");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C", u"D"}));
}

// At the limit an equal utility is dropped, a better one displaces the earliest of the lowest,
// and the kept records stay in the order they came.
TEST_F(EngineTest, CandidatesKeepTheBestInFileOrder) {
    ImportCandidates candidates(3);
    const double utilities[] = {0.5, 0.2, 0.2, 0.9, 0.2, 0.3};
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<alter> x(makealter(i, &ana));
        x->setnamestr(std::u16string(1, char16_t(u'a' + i)));
        candidates.Offer(std::move(x), utilities[i]);
    }
    std::u16string kept;
    for (auto& x : candidates.Take())
        kept += x->namestr();
    EXPECT_EQ(kept, u"adf");
}

} // namespace
