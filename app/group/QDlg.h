// The two dialogs that frame a group question: QDlg before it goes to the group (the text, the
// range, the keypads' response scaling, a benchmark) and QEndDlg after the group question
// window closed (the answers summed up, a consensus proposed, the respondents' comments).
#pragma once

#include <string>

#include "app/shell/QZDlg.h"

class grpnum;
class question;

// Dialog templates.
inline constexpr int kQDlgTemplate = 353;
inline constexpr int kQEndDlgTemplate = 371;

class QDlg : public QZDlg {
public:
    QDlg(CWnd* parent, question* asked);

    bool OnInitDialog() override;
    // Start: takes a changed text, the benchmark when it lies in the range, the scaling. A
    // benchmark that is no number is refused with the data-entry message and the dialog stays
    // open on the benchmark it had.
    void OnOK() override;

private:
    // The benchmark as the box shows it: empty when there is none in the range.
    std::u16string shownBenchmark(const grpnum& r) const;

    question* q_;
};

// Ends with 1 (OK), 114 (Redo), 112 (Delete) or 2 (Cancel).
class QEndDlg : public QZDlg {
public:
    static constexpr int kRedo = 114;
    static constexpr int kDelete = 112;

    QEndDlg(CWnd* parent, question* asked);

    bool OnInitDialog() override;
    // Stores the comments, the consensus (the aggregate when it is out of range) and the
    // aggregate, and marks the record closed. A consensus box that is empty or holds no
    // number is refused with the data-entry message: the box shows the proposal again, the
    // dialog stays open and nothing is stored.
    void OnOK() override;

    // The aggregate computed when the dialog opened.
    double aggregate = 0.0;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnRedo();
    void OnDelete();
    // Whether the user wants the new aggregate proposed instead of the stored consensus.
    bool proposeAggregate(bool hadAggregate, double earlier);

    question* q_;
    // The consensus the box proposed when the dialog opened, which a box left as it is gives
    // back exactly.
    double proposed_ = 0.0;
};

// Registers the dialogs' templates.
void AddQuestionDialogs();
