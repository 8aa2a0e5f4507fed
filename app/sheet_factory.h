#pragma once
// The sheet factory: a sheet call "[St_key]GI_Sheet_name,parameters" makes
// an object of the sheet class of its style key, on the main catalog, with
// the call and its parameter text set; the caller builds it. The printer and
// the print preview make the sheets they print the same way.
#include <QWidget>

#include <memory>
#include <span>
#include <string>

class cmcGTex;
class cuiImageList;
class cuiSheet;

struct stSheetClass {
    using Make = std::unique_ptr<cuiSheet> (*)(QWidget* parent, cmcGTex* catalog, const std::string& sheetName,
                                               const cuiImageList* markImages);
    const char* styleKey;  // compared exactly
    Make make;
};

// The classes by style key. A key that is not listed, or a call without one,
// makes the plain cuiSheet.
std::span<const stSheetClass> SheetClasses();

// The sheet of `call` in `parent`, not yet built; owned by the caller.
std::unique_ptr<cuiSheet> CreateSheet(QWidget* parent, const std::string& call, const cuiImageList* markImages);
