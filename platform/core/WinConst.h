// Message numbers, command ids, styles, notification codes and answers, with their Windows values.
#pragma once

// Window messages.
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_SETTEXT = 0x000C;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
// On Windows this one belongs to the message queue and not to a window: taking it out of the queue
// is what ends a message loop.
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_SETCURSOR = 0x0020;
// Carries a notification code like WM_COMMAND does, but with a structure of details, which is why
// the tree and tooltip notifications further down use it.
inline constexpr unsigned WM_NOTIFY = 0x004E;
inline constexpr unsigned WM_SETFONT = 0x0030;
inline constexpr unsigned WM_GETFONT = 0x0031;
inline constexpr unsigned WM_HELP = 0x0053;
inline constexpr unsigned WM_CONTEXTMENU = 0x007B;
// The NC messages report presses outside the client area, on the title bar, borders or scroll
// bars.
inline constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr unsigned WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr unsigned WM_NCMBUTTONDOWN = 0x00A7;
// Key messages carry a virtual key code, WM_CHAR the character that came of it. The two must not
// be compared: 0x2E is the Delete key in one and a full stop in the other.
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
// The SYS pair replaces WM_KEYDOWN and WM_KEYUP while Alt is held, so a handler for plain keys
// does not see Alt combinations.
inline constexpr unsigned WM_SYSKEYDOWN = 0x0104;
inline constexpr unsigned WM_SYSKEYUP = 0x0105;
inline constexpr unsigned WM_INITDIALOG = 0x0110;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_TIMER = 0x0113;
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_INITMENUPOPUP = 0x0117;
inline constexpr unsigned WM_MENUSELECT = 0x011F;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
// Takes the place of the second WM_LBUTTONDOWN of a double click; the order is down, up, double
// click, up.
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
// On Windows its position is in screen coordinates, while the button and move messages give client
// coordinates.
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;
inline constexpr unsigned WM_MDITILE = 0x0226;
inline constexpr unsigned WM_MDICASCADE = 0x0227;
inline constexpr unsigned WM_MDIICONARRANGE = 0x0228;
inline constexpr unsigned WM_CAPTURECHANGED = 0x0215;
inline constexpr unsigned WM_CANCELMODE = 0x001F;
inline constexpr unsigned WM_DROPFILES = 0x0233;
// Numbers from here to 0x7FFF are private to a window class, so two controls may use the same one
// for different things; those from WM_APP on belong to the application.
inline constexpr unsigned WM_USER = 0x0400;
// The framework's own: a bar shows the prompt of the command in wParam (0: the text before).
inline constexpr unsigned WM_SETMESSAGESTRING = 0x0362;
inline constexpr unsigned WM_APP = 0x8000;

inline constexpr int MDITILE_VERTICAL = 0;
// Passed along with WM_MDITILE to choose the direction.
inline constexpr int MDITILE_HORIZONTAL = 1;

// Hit-test codes (WM_SETCURSOR).
inline constexpr int HTCLIENT = 1;

// Dialog and message-box answers.
inline constexpr int IDOK = 1;
// On Windows, Escape and the close box of a dialog give this answer too.
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// Message-box types.
inline constexpr unsigned MB_OK = 0x0;
// The button sets are numbers in the low four bits and not flags: MB_YESNOCANCEL (3) has the bits
// of both MB_OKCANCEL (1) and MB_ABORTRETRYIGNORE (2). Mask with MB_TYPEMASK and compare for
// equality.
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONERROR = 0x10;
// Several icon names share a value, so a switch can list only one name of each group.
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
// Has the bits of MB_ICONERROR and MB_ICONQUESTION together, so an icon is found by masking with
// MB_ICONMASK and comparing, not by testing a bit.
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
// The default button counts in steps of 0x100. The type 0x124 is MB_YESNO (0x4), MB_ICONQUESTION
// (0x20) and MB_DEFBUTTON2 (0x100): a question with Yes and No where Enter means No.
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

// Virtual keys.
inline constexpr int VK_BACK = 0x08;
// Letters and digits need no constants here: on Windows their key codes equal the ASCII upper-case
// letter or digit, so 'A' is 0x41.
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
// The Alt key.
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// The plus and minus of the numeric keypad; the same signs on the main keyboard have other codes.
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
// Function keys are numbered in a row, so Fn is VK_F1 + n - 1: F3 is 0x72.
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F3 = 0x72;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_PERIOD = 0xBE;

// Mouse-message flags.
inline constexpr unsigned MK_LBUTTON = 0x01;
// Bits that combine: a drag with the left button and Ctrl held has 0x01 | 0x08 = 0x09.
inline constexpr unsigned MK_RBUTTON = 0x02;
inline constexpr unsigned MK_SHIFT = 0x04;
inline constexpr unsigned MK_CONTROL = 0x08;
inline constexpr unsigned MK_MBUTTON = 0x10;

// Window styles.
inline constexpr unsigned WS_OVERLAPPED = 0x00000000u;
// WS_OVERLAPPED is zero and cannot be tested for; a window is overlapped when it has neither
// WS_POPUP nor WS_CHILD.
inline constexpr unsigned WS_POPUP = 0x80000000u;
inline constexpr unsigned WS_CHILD = 0x40000000u;
inline constexpr unsigned WS_MINIMIZE = 0x20000000u;
inline constexpr unsigned WS_VISIBLE = 0x10000000u;
inline constexpr unsigned WS_DISABLED = 0x08000000u;
inline constexpr unsigned WS_CLIPSIBLINGS = 0x04000000u;
inline constexpr unsigned WS_CLIPCHILDREN = 0x02000000u;
inline constexpr unsigned WS_MAXIMIZE = 0x01000000u;
// Equals WS_BORDER | WS_DLGFRAME (0x00800000 + 0x00400000). A window with a plain border has part
// of these bits, so a title bar is present only when (style & WS_CAPTION) == WS_CAPTION.
inline constexpr unsigned WS_CAPTION = 0x00C00000u;
inline constexpr unsigned WS_BORDER = 0x00800000u;
inline constexpr unsigned WS_DLGFRAME = 0x00400000u;
inline constexpr unsigned WS_VSCROLL = 0x00200000u;
inline constexpr unsigned WS_HSCROLL = 0x00100000u;
inline constexpr unsigned WS_SYSMENU = 0x00080000u;
inline constexpr unsigned WS_THICKFRAME = 0x00040000u;
// WS_GROUP and WS_TABSTOP share their bits with WS_MINIMIZEBOX and WS_MAXIMIZEBOX. They are read
// as group and tab stop on controls and as boxes on windows with a title bar, so look at the kind
// of window first.
inline constexpr unsigned WS_GROUP = 0x00020000u;
inline constexpr unsigned WS_TABSTOP = 0x00010000u;
inline constexpr unsigned WS_MINIMIZEBOX = 0x00020000u;
inline constexpr unsigned WS_MAXIMIZEBOX = 0x00010000u;
// Comes to 0x00CF0000.
inline constexpr unsigned WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Frame styles of the framework.
inline constexpr unsigned FWS_ADDTOTITLE = 0x00008000u;
// Adds to FWS_ADDTOTITLE: the document's name goes before the program's in the title. Both lie in
// the low 16 bits, which Windows leaves to each window class, so the same bits mean something else
// on a control.
inline constexpr unsigned FWS_PREFIXTITLE = 0x00004000u;

// Edit styles.
inline constexpr unsigned ES_LEFT = 0x0000;
// Left alignment is zero, the absence of ES_CENTER and ES_RIGHT.
inline constexpr unsigned ES_CENTER = 0x0001;
inline constexpr unsigned ES_RIGHT = 0x0002;
inline constexpr unsigned ES_MULTILINE = 0x0004;
inline constexpr unsigned ES_UPPERCASE = 0x0008;
inline constexpr unsigned ES_LOWERCASE = 0x0010;
inline constexpr unsigned ES_PASSWORD = 0x0020;
inline constexpr unsigned ES_AUTOVSCROLL = 0x0040;
inline constexpr unsigned ES_AUTOHSCROLL = 0x0080;
inline constexpr unsigned ES_NOHIDESEL = 0x0100;
inline constexpr unsigned ES_READONLY = 0x0800;
// In a multi-line edit of a dialog, Enter starts a new line instead of pressing the default
// button.
inline constexpr unsigned ES_WANTRETURN = 0x1000;
inline constexpr unsigned ES_NUMBER = 0x2000;

// Button styles and check states.
inline constexpr unsigned BS_PUSHBUTTON = 0x0;
// Button kinds are numbers in the low four bits, not flags: BS_AUTOCHECKBOX (3) contains the bits
// of BS_DEFPUSHBUTTON and BS_CHECKBOX.
inline constexpr unsigned BS_DEFPUSHBUTTON = 0x1;
inline constexpr unsigned BS_CHECKBOX = 0x2;
// The AUTO kinds change their own check state on a click; with the others the program has to do
// it.
inline constexpr unsigned BS_AUTOCHECKBOX = 0x3;
inline constexpr unsigned BS_RADIOBUTTON = 0x4;
inline constexpr unsigned BS_3STATE = 0x5;
inline constexpr unsigned BS_AUTO3STATE = 0x6;
inline constexpr unsigned BS_GROUPBOX = 0x7;
// Checking one clears the others of its group, which WS_GROUP on the first control delimits.
inline constexpr unsigned BS_AUTORADIOBUTTON = 0x9;
inline constexpr unsigned BS_OWNERDRAW = 0xB;
// The style 0x50010003 is WS_CHILD, WS_VISIBLE and WS_TABSTOP plus 3; masked it leaves 3,
// BS_AUTOCHECKBOX.
inline constexpr unsigned BS_TYPEMASK = 0xF;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

// Static styles.
inline constexpr unsigned SS_LEFT = 0x0;
inline constexpr unsigned SS_CENTER = 0x1;
inline constexpr unsigned SS_RIGHT = 0x2;
// Without this style a static control does not report clicks to its parent.
inline constexpr unsigned SS_NOTIFY = 0x100;

// List-box and combo-box styles.
inline constexpr unsigned LBS_NOTIFY = 0x0001;
inline constexpr unsigned LBS_SORT = 0x0002;
// Each click switches one item on or off; with LBS_EXTENDEDSEL a plain click selects that item
// alone, and Shift and Ctrl extend the selection.
inline constexpr unsigned LBS_MULTIPLESEL = 0x0008;
inline constexpr unsigned LBS_USETABSTOPS = 0x0080;
inline constexpr unsigned LBS_EXTENDEDSEL = 0x0800;
inline constexpr unsigned LBS_NOSEL = 0x4000;
// The three combo kinds are numbers in the low two bits: CBS_DROPDOWNLIST is 3, so testing for the
// CBS_DROPDOWN bit alone would match it as well.
inline constexpr unsigned CBS_SIMPLE = 0x0001;
inline constexpr unsigned CBS_DROPDOWN = 0x0002;
inline constexpr unsigned CBS_DROPDOWNLIST = 0x0003;
inline constexpr unsigned CBS_AUTOHSCROLL = 0x0040;
inline constexpr unsigned CBS_SORT = 0x0100;

// Tree-control styles.
inline constexpr unsigned TVS_HASBUTTONS = 0x0001;
inline constexpr unsigned TVS_HASLINES = 0x0002;
inline constexpr unsigned TVS_LINESATROOT = 0x0004;
inline constexpr unsigned TVS_EDITLABELS = 0x0008;
// Stops the tree from sending TVN_BEGINDRAG.
inline constexpr unsigned TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr unsigned TVS_SHOWSELALWAYS = 0x0020;

// Control notifications carried by WM_COMMAND.
inline constexpr int BN_CLICKED = 0;
// BN_CLICKED is 0, the same code a menu choice carries in WM_COMMAND, which is why a button and a
// menu item with one id can share a handler.
inline constexpr int BN_DOUBLECLICKED = 5;
inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300;
// Sent before the changed text is drawn, EN_CHANGE after.
inline constexpr int EN_UPDATE = 0x0400;
inline constexpr int EN_MAXTEXT = 0x0501;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SELCANCEL = 3;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
// Codes repeat between kinds of control: 4 is LBN_SETFOCUS for a list box and CBN_KILLFOCUS for a
// combo box. A code has meaning only together with the control that sent it.
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int CBN_SELENDOK = 9;

// Notifications carried by WM_NOTIFY.
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_DBLCLK = -3;
inline constexpr int NM_RETURN = -4;
inline constexpr int NM_RCLICK = -5;
// The ING notifications come before the change and let the handler refuse it; the ED ones come
// after it.
inline constexpr int TVN_SELCHANGING = -450;
inline constexpr int TVN_SELCHANGED = -451;
inline constexpr int TVN_ITEMEXPANDING = -454;
inline constexpr int TVN_ITEMEXPANDED = -455;
inline constexpr int TVN_BEGINDRAG = -456;
inline constexpr int TVN_DELETEITEM = -458;
inline constexpr int TVN_BEGINLABELEDIT = -459;
// Comes without a text when the user cancelled the edit.
inline constexpr int TVN_ENDLABELEDIT = -460;
// The A form asks for the tooltip's text in the ANSI code page, the W form in UTF-16.
inline constexpr int TTN_NEEDTEXTA = -520;
inline constexpr int TTN_NEEDTEXTW = -530;

// Items count from 0, so -1 cannot be an index; check for it before using a selection.
inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

// Show states.
inline constexpr int SW_HIDE = 0;
// Show states are numbers, not flags, and some have two names, as here and with SW_SHOWMAXIMIZED
// and SW_MAXIMIZE.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
// Like SW_SHOWNORMAL, but leaves the active window as it is; SW_SHOWNA does the same for SW_SHOW.
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// WM_SIZE kinds.
inline constexpr int SIZE_RESTORED = 0;
// A different series from the show states: 2 means maximized here, but minimized as
// SW_SHOWMINIMIZED.
inline constexpr int SIZE_MINIMIZED = 1;
inline constexpr int SIZE_MAXIMIZED = 2;

// Menu flags.
inline constexpr unsigned MF_BYCOMMAND = 0x0000;
// Positions count from 0 and include separators. MF_BYCOMMAND is zero, so a call without either
// flag looks up a command id.
inline constexpr unsigned MF_BYPOSITION = 0x0400;
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
// Cannot be chosen but is not drawn grey; MF_ENABLED is the absence of this and MF_GRAYED.
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_UNCHECKED = 0x0000;
inline constexpr unsigned MF_CHECKED = 0x0008;
inline constexpr unsigned MF_POPUP = 0x0010;
inline constexpr unsigned MF_SEPARATOR = 0x0800;
inline constexpr unsigned TPM_LEFTALIGN = 0x0000;
inline constexpr unsigned TPM_RIGHTBUTTON = 0x0002;
inline constexpr unsigned TPM_NONOTIFY = 0x0080;
// The chosen id comes back as the call's result instead of in a WM_COMMAND.
inline constexpr unsigned TPM_RETURNCMD = 0x0100;

// Accelerator flags.
inline constexpr unsigned FVIRTKEY = 0x01;
// With FVIRTKEY the accelerator's key is a virtual key code, without it a character. Ctrl+F1 is
// VK_F1 with 0x01 | 0x08 = 0x09.
inline constexpr unsigned FSHIFT = 0x04;
inline constexpr unsigned FCONTROL = 0x08;
inline constexpr unsigned FALT = 0x10;

// Scroll-bar codes.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// From here on the codes say what the user did and no longer which bar: 0 and 1 are SB_HORZ and
// SB_VERT above but line steps here. On a horizontal bar up means left and down means right.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
// Sent repeatedly while the thumb is dragged; SB_THUMBPOSITION comes once when it is let go.
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
// The height of a horizontal bar, as SM_CXVSCROLL is the width of a vertical one: the space each
// takes from a window.
inline constexpr int SM_CYHSCROLL = 3;

// Property sheets.
inline constexpr unsigned PSH_HASHELP = 0x0001;
inline constexpr unsigned PSH_WIZARD = 0x0020;
inline constexpr unsigned PSH_NOAPPLYNOW = 0x0080;
// The PSBTN values number single buttons, while the PSWIZB values below are bits for a set: Next
// is 1 here and 0x2 there, and Back with Next is 0x3.
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr unsigned PSWIZB_BACK = 0x1;
inline constexpr unsigned PSWIZB_NEXT = 0x2;
inline constexpr unsigned PSWIZB_FINISH = 0x4;
// Shows the Finish button greyed, for a last page that is not yet complete.
inline constexpr unsigned PSWIZB_DISABLEDFINISH = 0x8;

// Common-dialog flags.
inline constexpr unsigned OFN_READONLY = 0x00000001;
// Meant for saving: asks before an existing file is chosen. OFN_FILEMUSTEXIST is its counterpart
// for opening.
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
inline constexpr unsigned OFN_NOCHANGEDIR = 0x00000008;
inline constexpr unsigned OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr unsigned OFN_CREATEPROMPT = 0x00002000;
inline constexpr unsigned OFN_SHAREAWARE = 0x00004000;
inline constexpr unsigned OFN_EXPLORER = 0x00080000;
// The CF_ prefix serves two series: these are flags of the font dialog, while the CF_ values
// further down are clipboard formats, so 1 is CF_SCREENFONTS in one and CF_TEXT in the other.
inline constexpr unsigned CF_SCREENFONTS = 0x0001;
inline constexpr unsigned CF_PRINTERFONTS = 0x0002;
inline constexpr unsigned CF_INITTOLOGFONTSTRUCT = 0x0040;
inline constexpr unsigned CF_EFFECTS = 0x0100;
inline constexpr unsigned CC_RGBINIT = 0x0001;
inline constexpr unsigned CC_FULLOPEN = 0x0002;
inline constexpr unsigned PSD_MARGINS = 0x0002;
// The unit of the margins: one inch is 1000 with this flag and 2540 with
// PSD_INHUNDREDTHSOFMILLIMETERS.
inline constexpr unsigned PSD_INTHOUSANDTHSOFINCHES = 0x0004;
inline constexpr unsigned PSD_INHUNDREDTHSOFMILLIMETERS = 0x0008;
inline constexpr unsigned PD_ALLPAGES = 0x00000000;
// PD_ALLPAGES is zero, so all pages are meant when neither this nor PD_PAGENUMS is set.
inline constexpr unsigned PD_SELECTION = 0x00000001;
inline constexpr unsigned PD_PAGENUMS = 0x00000002;
// The two NO flags switch off a choice in the dialog; PD_SELECTION and PD_PAGENUMS make that
// choice. The defaults of PrintDialogRequest come to 0x00040004.
inline constexpr unsigned PD_NOSELECTION = 0x00000004;
inline constexpr unsigned PD_NOPAGENUMS = 0x00000008;
inline constexpr unsigned PD_COLLATE = 0x00000010;
inline constexpr unsigned PD_PRINTTOFILE = 0x00000020;
inline constexpr unsigned PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr unsigned PD_HIDEPRINTTOFILE = 0x00100000;

// Standard clipboard formats (the service itself is keyed by name).
inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_BITMAP = 2;
inline constexpr unsigned CF_UNICODETEXT = 13;
inline constexpr unsigned CF_ENHMETAFILE = 14;

// Command ids of the framework.
inline constexpr int ID_FILE_NEW = 0xE100;
inline constexpr int ID_FILE_OPEN = 0xE101;
inline constexpr int ID_FILE_CLOSE = 0xE102;
inline constexpr int ID_FILE_SAVE = 0xE103;
inline constexpr int ID_FILE_SAVE_AS = 0xE104;
inline constexpr int ID_FILE_PAGE_SETUP = 0xE105;
inline constexpr int ID_FILE_PRINT_SETUP = 0xE106;
inline constexpr int ID_FILE_PRINT = 0xE107;
inline constexpr int ID_FILE_PRINT_DIRECT = 0xE108;
inline constexpr int ID_FILE_PRINT_PREVIEW = 0xE109;
// The block up to ID_FILE_MRU_LAST has 16 ids, the most files a menu can list with them. In a list
// that starts here, id 0xE112 is index 2, shown as "&3".
inline constexpr int ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr int ID_FILE_MRU_LAST = 0xE11F;
inline constexpr int ID_EDIT_COPY = 0xE122;
inline constexpr int ID_EDIT_CUT = 0xE123;
inline constexpr int ID_EDIT_PASTE = 0xE125;
inline constexpr int ID_EDIT_UNDO = 0xE12B;
inline constexpr int ID_WINDOW_ARRANGE = 0xE131;
inline constexpr int ID_WINDOW_CASCADE = 0xE132;
inline constexpr int ID_WINDOW_TILE_HORZ = 0xE133;
inline constexpr int ID_APP_ABOUT = 0xE140;
inline constexpr int ID_APP_EXIT = 0xE141;
inline constexpr int ID_HELP_INDEX = 0xE142;
inline constexpr int ID_HELP_FINDER = 0xE143;
inline constexpr int ID_HELP_USING = 0xE144;
inline constexpr int ID_CONTEXT_HELP = 0xE145;
inline constexpr int ID_HELP = 0xE146;
inline constexpr int ID_DEFAULT_HELP = 0xE147;
// The wizard buttons lie outside the 0xE100 block of the other commands.
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;

// Child-window ids of the framework.
inline constexpr int AFX_IDW_TOOLBAR = 0xE800;
inline constexpr int AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr int AFX_IDW_MENUBAR = 0xE806;
// On MFC splitter windows a pane's id is this plus 16 times its row plus its column: row 1, column
// 1 is 0xE911.
inline constexpr int AFX_IDW_PANE_FIRST = 0xE900;
