// CQzn60Doc: the program's one document, which holds no data of its own and points to the
// analysis.
#pragma once

#include <string>

#include "platform/core/CDocument.h"

class qznanalysis;

// Every window of the program is a view of the current document. The document chooses the
// file and moves the analysis in and out of it; it stays when its last window closes.
class CQzn60Doc : public CDocument {
public:
    CQzn60Doc();
    ~CQzn60Doc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(std::u16string_view path) override;
    bool OnSaveDocument(std::u16string_view path) override;
    void OnCloseDocument() override;
    // Closing a window never asks to save.
    bool CanCloseFrame(CFrameWnd*) override { return true; }

    // Writes the automatic backup copy (the file's name with the extension "QZS") when the
    // document has a file and is not closing. False, with the reason in autoSaveError, when
    // the copy could not be written.
    virtual bool AutoSave();

    qznanalysis* analysis;
    std::u16string filePath; // the file last read or written; the autosave copy's base
    bool readFailed = false;
    std::u16string autoSaveError;

protected:
    // The analysis file itself: reading and writing it. An empty answer means success,
    // otherwise it is the reason for the failure.
    virtual std::u16string ReadAnalysisFile(std::u16string_view path);
    virtual std::u16string WriteAnalysisFile(std::u16string_view path);
};

// The autosave copy of a file: its folder and name with the extension "QZS".
std::u16string AutoSavePath(std::u16string_view path);
