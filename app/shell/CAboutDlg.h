// CAboutDlg: the About box (dialog 300).
#pragma once

#include "app/shell/QZDlg.h"

class CAboutDlg : public QZDlg {
public:
    CAboutDlg() : QZDlg(kDefaultTemplate, nullptr) {}
};
