// CQzn60Doc: the program's one document, which holds no data of its own and points to the
// analysis.
#pragma once

#include <functional>
#include <string>

#include "model/core/formdigest.h"
#include "platform/core/CDocument.h"

class ViewColourTable;
class mavgrpinput;
class qznanalysis;
class viewpreferencearr;

// Every window of the program is a view of the current document. The document chooses the
// file and moves the analysis in and out of it through the model library; it keeps a backup
// copy on save, writes the timed autosave copy, and carries the window colours between the
// file and the main frame. It stays when its last window closes.
class CQzn60Doc : public CDocument {
public:
    CQzn60Doc();
    ~CQzn60Doc() override;

    bool OnNewDocument() override;
    // Reads the analysis file. A file that may be read but not written is read all the same,
    // and marked readOnly. False, with readFailed set, when it cannot be opened ("Could not
    // open file %s" and why) or the model library rejects it (the library says why, and the message
    // names the file). A file the library repaired opens modified, after a message naming the
    // file and the repairs.
    bool OnOpenDocument(std::u16string_view path) override;
    // Writes the analysis file safely (a new file renamed over the old). False, with the
    // document still modified, when the file cannot be made ("Could not open file %s") or
    // written (the library says why).
    bool OnSaveDocument(std::u16string_view path) override;
    // With the keep-backup option on, a non-empty file at the path is first copied to the
    // same name with the extension "BAK".
    bool DoSave(std::u16string_view path, bool replace = true) override;
    // Save of a file taken for reading only asks for a name, as Save As does.
    bool DoFileSave() override;
    void OnCloseDocument() override;
    // Closing a window never asks to save; what was typed into its boxes is taken first, as
    // leaving the box would take it.
    bool CanCloseFrame(CFrameWnd* frame) override;

    // Clearing the flag keeps the digest of the analysis's form as a save would write it, as
    // the one the document's file holds; setting it keeps that digest, to tell a way back by.
    void SetModifiedFlag(bool modified = true) override;
    // The document becomes modified when the analysis no longer has the form it had when the
    // flag was last cleared. Windows report every step that may have changed something, and
    // many are taken without a change (a window left as it came, weights recomputed to the
    // same values): the user is asked to save only what a save would write differently. With
    // mayGoBack a modified document is cleared again when the analysis has that form once
    // more: choosing which preference set or respondent is shown is stored, and choosing the
    // one the file holds again is no change. A report without mayGoBack leaves a modified
    // document marked, so that it costs no comparison: an edit taken back by hand stays
    // marked until a save or the next report with mayGoBack. While a modified analysis still
    // differs where it was last found to, that report costs the writing of that one place (an
    // alternative, a set, a small part); only when that difference is gone is the whole form
    // written again.
    void MarkModifiedIfChanged(bool mayGoBack = false);
    // Clears the flag of a document about to close: what it held is let go of, so no form is
    // taken to tell later changes by.
    void LetGoOfChanges();

    // Writes the automatic backup copy (the file's name with the extension "QZS") when the
    // document has a file and is not closing. The copy is not the document's file: the
    // modified flag, the paths, the title and the recent files stay as they were. False, with
    // the reason in autoSaveError, when the copy could not be written.
    virtual bool AutoSave();

    // The analysis is no longer the file's (an import replaced it): the document forgets its
    // file and takes a new document's title, so that Save asks for a name and the file is
    // never written over unasked, and it is modified. No autosave copy is written for it.
    void BecomeUntitled();

    // (Re)starts the main frame's autosave timer when the analysis's timed backup is on.
    static void StartAutosaveTimer();

    // Turns the group-input settings a file stored into the application's working device
    // (keypads, shared folder, direct entry); null leaves the stored settings as they are.
    // The group-input code installs it.
    static std::function<mavgrpinput*(mavgrpinput& stored)> makeGroupDevice;

    qznanalysis* analysis;
    std::u16string filePath; // the file last read or written; the autosave copy's base
    bool readFailed = false;
    // The file was opened for reading only (no write permission, read-only media); cleared
    // once the document is saved under a name of the user's choice.
    bool readOnly = false;
    std::u16string autoSaveError;

private:
    // The analysis as a save writes it, the window colours handed over included, taken
    // without handing anything over: its digest, and whether it is still the file's.
    formdigest DigestOfForm();
    bool FormIsTheFiles();
    static formparts::viewprefsource ViewColoursToStore();
    void ReportRepairs(std::u16string_view path);
    // 0 when the file was opened, else the system's reason it was not.
    int OpenForReading(const std::u16string& file);
    bool ReadOpenFile(const std::u16string& file);
    void ReplaceGroupSettings();
    void TakeStoredViewColours();
    void HandOverViewColours();

    // The digest of the form the document's file holds; empty once the document let go of
    // its changes.
    formdigest unchangedForm_;
    // Where the analysis was last found to differ from that form.
    formplace difference_;
};

// The autosave copy of a file: its folder and name with the extension "QZS".
std::u16string AutoSavePath(std::u16string_view path);
// The backup copy of a file: its folder and name with the extension "BAK".
std::u16string BackupPath(std::u16string_view path);

// The main frame's colour table as the analysis file stores it, and back: the stored entries
// overwrite the colours they name in the table's entries of their view ids (other ids are
// ignored).
viewpreferencearr* StoredViewColours(const ViewColourTable& table);
void ApplyStoredViewColours(const viewpreferencearr& stored, ViewColourTable& table);
