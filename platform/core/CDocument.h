// Documents: the data behind views, their title, path and modified flag, the update of every
// view, and the open, save and close cycle.
#pragma once

#include <string>
#include <vector>

#include "platform/core/CCmdTarget.h"

class CDocTemplate;
class CFrameWnd;
class CView;

// A document made by a template lives until OnCloseDocument, which destroys the frames of its
// views and deletes it when m_bAutoDelete is set. Removing the last view closes it likewise.
class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    const std::u16string& GetTitle() const { return title_; }
    virtual void SetTitle(std::u16string_view title);
    const std::u16string& GetPathName() const { return path_; }
    // Sets the path, the title (the file's name) and, when asked, the recent-file entry.
    virtual void SetPathName(std::u16string_view path, bool addToRecentFiles = true);
    CDocTemplate* GetDocTemplate() const { return template_; }

    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    const std::vector<CView*>& GetViews() const { return views_; }
    // Calls OnUpdate of every view but sender, in the order the views were added.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual void OnChangedViewList();

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(std::u16string_view path);
    virtual bool OnSaveDocument(std::u16string_view path);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual bool CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame) {}
    // Asks "Save changes to <name>?" when modified; false when the user cancels or the save
    // fails.
    virtual bool SaveModified();
    // Saves under path, or asks for one (Save As) when it is empty; replace makes the path the
    // document's own.
    virtual bool DoSave(std::u16string_view path, bool replace = true);
    virtual bool DoFileSave();

    bool OnCmdMsg(int id, int code, CmdArgs& args) override;
    const CommandMap& GetCommandMap() const override;

    bool m_bAutoDelete = true;

protected:
    virtual void OnFileSave() { DoFileSave(); }
    virtual void OnFileSaveAs() { DoSave({}); }
    virtual void OnFileClose();

private:
    friend class CDocTemplate;
    CDocTemplate* template_ = nullptr;
    std::u16string title_;
    std::u16string path_;
    bool modified_ = false;
    std::vector<CView*> views_;
    bool closing_ = false;
};
