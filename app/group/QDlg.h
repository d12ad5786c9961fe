// The two dialogs that frame a group question: QDlg before it goes to the group (the text, the
// range, the keypads' response scaling, a benchmark) and QEndDlg after the group question
// window closed (the answers summed up, a consensus proposed, the respondents' comments).
#pragma once

#include <string_view>

#include "app/shell/QZDlg.h"

class question;

// Dialog templates.
inline constexpr int kQDlgTemplate = 353;
inline constexpr int kQEndDlgTemplate = 371;

// A number typed into a question dialog: its leading number, 0 when the text starts with none
// (nan, infinities and overflow are no numbers).
double QuestionNumber(std::u16string_view text);

class QDlg : public QZDlg {
public:
    QDlg(CWnd* parent, question* asked);

    bool OnInitDialog() override;
    // Start: takes a changed text, the benchmark when it lies in the range, the scaling.
    void OnOK() override;

private:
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
    // aggregate, and marks the record closed.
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
};

// Registers the dialogs' templates.
void AddQuestionDialogs();
