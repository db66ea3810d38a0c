// Copyright (c) QuorinXDE developers.

#ifndef Exchange_StepSubshapeNames_HeaderFile
#define Exchange_StepSubshapeNames_HeaderFile

#include <Exchange_Macro.hxx>

#include <Standard_Handle.hxx>

class STEPCAFControl_Writer;
class TDocStd_Document;

namespace quorin {

//! Names of faces, edges, vertices and solids in STEP files, both ways.
//!
//! Open CASCADE's reader reads them when read.stepcaf.subshapes.name is on (it is off by
//! default). Its writer's own pass (write.stepcaf.subshapes.name) names the STEP item of
//! every named label below a written label, components included, so an instance's name
//! would land on its part's solid and come back as a solid's name. The names are therefore
//! written here, from sub-shape labels only.
class Exchange_StepSubshapeNames
{
public:
  //! Makes the STEP readers of the process read sub-shape names: it sets
  //! read.stepcaf.subshapes.name, which a reader reads when it transfers. Call after the
  //! reader is made (the first one sets the default).
  QuorinExchange_EXPORT static void EnableReading();

  //! Makes the STEP readers read sub-shape names while it lives, then gives the setting back
  //! the value it had. Made after the reader is made, under
  //! Exchange_StepCodePage::SettingsLock().
  class ReadingScope
  {
  public:
    ReadingScope();
    ~ReadingScope();
    ReadingScope (const ReadingScope&)            = delete;
    ReadingScope& operator= (const ReadingScope&) = delete;

  private:
    int myPrevious;
  };

  //! Names the items of every named sub-shape of the document's parts, as they were given
  //! (outer spaces kept). Call after the writer's Transfer() and before its Write().
  //! @param[in] theWriter  a writer that has transferred theDoc
  //! @param[in] theDoc     the document it transferred
  //! @return the number of sub-shapes named
  QuorinExchange_EXPORT static int Write (STEPCAFControl_Writer& theWriter, const opencascade::handle<TDocStd_Document>& theDoc);

  Exchange_StepSubshapeNames() = delete;
};

} // namespace quorin

#endif
