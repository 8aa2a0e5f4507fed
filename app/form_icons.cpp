// The icon table: each data/icons file is an XPM image written as a C array.
#include "app/form_icons.h"

namespace {

#include "data/icons/bar_clone_info.xpm"
#include "data/icons/bar_clone_read.xpm"
#include "data/icons/bar_clone_write.xpm"
#include "data/icons/bar_com1.xpm"
#include "data/icons/bar_com2.xpm"
#include "data/icons/bar_com3.xpm"
#include "data/icons/bar_com4.xpm"
#include "data/icons/bar_file_new.xpm"
#include "data/icons/bar_file_open.xpm"
#include "data/icons/bar_file_save.xpm"
#include "data/icons/bar_page_last.xpm"
#include "data/icons/bar_page_next.xpm"
#include "data/icons/bar_page_previous.xpm"
#include "data/icons/bar_page_top.xpm"
#include "data/icons/bar_page_zoom.xpm"
#include "data/icons/bar_pcg_fill.xpm"
#include "data/icons/bar_pcg_pen.xpm"
#include "data/icons/bar_pcg_slider.xpm"
#include "data/icons/main.xpm"
#include "data/icons/main2.xpm"
#include "data/icons/tree_blank.xpm"
#include "data/icons/tree_folder01.xpm"
#include "data/icons/tree_note01.xpm"
#include "data/icons/tree_note02.xpm"
#include "data/icons/tree_rig.xpm"
#include "data/icons/tree_rig2.xpm"
#include "data/icons/tree_warn_e_rb.xpm"
#include "data/icons/tree_warn_w_rb.xpm"

}  // namespace

// The table is built once, on the first call. Its order is the form's holder order, so an index
// here is the same index TForm1 uses for its icons_ array.
const std::array<stFormIcon, 28>& FormIcons()
{
    // Each entry pairs a holder name with one of the XPM arrays included above. Those arrays are
    // at namespace scope, so the pointers stored here stay valid for the whole run.
    static const std::array<stFormIcon, 28> icons = {{
        {"imgIcon_Bar_Com1", bar_com1_xpm},
        {"imgIcon_Bar_Com2", bar_com2_xpm},
        {"imgIcon_Bar_Com3", bar_com3_xpm},
        {"imgIcon_Bar_Com4", bar_com4_xpm},
        {"imgIcon_Bar_Clone_Read", bar_clone_read_xpm},
        {"imgIcon_Bar_Clone_Write", bar_clone_write_xpm},
        {"imgIcon_Bar_Clone_Info", bar_clone_info_xpm},
        {"imgIcon_Bar_File_New", bar_file_new_xpm},
        {"imgIcon_Bar_File_Open", bar_file_open_xpm},
        {"imgIcon_Bar_File_Save", bar_file_save_xpm},
        {"imgIcon_Bar_Page_Top", bar_page_top_xpm},
        {"imgIcon_Bar_Page_Previous", bar_page_previous_xpm},
        {"imgIcon_Bar_Page_Next", bar_page_next_xpm},
        {"imgIcon_Bar_Page_Last", bar_page_last_xpm},
        {"imgIcon_Bar_Page_Zoom", bar_page_zoom_xpm},
        {"imgIcon_Bar_Pcg_Pen", bar_pcg_pen_xpm},
        {"imgIcon_Bar_Pcg_Fill", bar_pcg_fill_xpm},
        {"imgIcon_Bar_Pcg_Slider", bar_pcg_slider_xpm},
        {"imgIcon_Tree_Rig", tree_rig_xpm},
        {"imgIcon_Tree_Rig2", tree_rig2_xpm},
        {"imgIcon_Tree_Folder01", tree_folder01_xpm},
        {"imgIcon_Tree_Note01", tree_note01_xpm},
        {"imgIcon_Tree_Note02", tree_note02_xpm},
        {"imgIcon_Tree_Blank", tree_blank_xpm},
        {"imgIcon_Tree_Warn_E_RB", tree_warn_e_rb_xpm},
        {"imgIcon_Tree_Warn_W_RB", tree_warn_w_rb_xpm},
        {"imgIcon_Main", main_xpm},
        {"imgIcon_Main2", main2_xpm},
    }};
    // A reference to the static table is returned, so callers share one copy and nothing is
    // rebuilt.
    return icons;
}

// A position in this list is the image index the catalog uses for tree nodes. The order differs
// from FormIcons: Rig2 is second in the table but last here, at 7.
const std::array<const char*, 8> kTreeImageHolders = {
    "imgIcon_Tree_Rig",   "imgIcon_Tree_Folder01",  "imgIcon_Tree_Note01",    "imgIcon_Tree_Note02",
    "imgIcon_Tree_Blank", "imgIcon_Tree_Warn_W_RB", "imgIcon_Tree_Warn_E_RB", "imgIcon_Tree_Rig2",
};

// This order does not follow FormIcons either: the file buttons come first, so tool bar image 0 is
// File New and the COM port images start at 3.
const std::array<const char*, 18> kToolBarImageHolders = {
    "imgIcon_Bar_File_New",   "imgIcon_Bar_File_Open",    "imgIcon_Bar_File_Save",     "imgIcon_Bar_Com1",
    "imgIcon_Bar_Com2",       "imgIcon_Bar_Com3",         "imgIcon_Bar_Com4",          "imgIcon_Bar_Clone_Read",
    "imgIcon_Bar_Clone_Write", "imgIcon_Bar_Clone_Info",  "imgIcon_Bar_Pcg_Pen",       "imgIcon_Bar_Pcg_Fill",
    "imgIcon_Bar_Pcg_Slider", "imgIcon_Bar_Page_Top",     "imgIcon_Bar_Page_Previous", "imgIcon_Bar_Page_Next",
    "imgIcon_Bar_Page_Last",  "imgIcon_Bar_Page_Zoom",
};

// Index 0 is the main icon and 1 the second one.
const std::array<const char*, 2> kLargeImageHolders = {"imgIcon_Main", "imgIcon_Main2"};

// Each call searches the 28 entries by exact, case-sensitive name and builds a new QImage from the
// XPM data. TForm1 keeps decoded copies in icons_ instead of calling this function repeatedly.
QImage FormIconImage(const std::string& holder)
{
    for (const stFormIcon& icon : FormIcons())
        if (holder == icon.holder)
            return QImage(icon.xpm);
    // An unknown name, the empty string included, gives a null QImage, which isNull reports.
    return QImage();
}
