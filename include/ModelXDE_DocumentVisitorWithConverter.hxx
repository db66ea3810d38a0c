// Copyright (c) QuorinXDE developers.

#ifndef ModelXDE_DocumentVisitorWithConverter_HeaderFile
#define ModelXDE_DocumentVisitorWithConverter_HeaderFile

#include <BaseXDE_DocumentVisitorApplier.hxx>
#include <ModelXDE_DocumentConverter.hxx>
#include <QuorinXDE_Macro.hxx>

#include <ModelData_ElementTarget.hxx>

#include <Standard_Handle.hxx>
#include <TDF_Label.hxx>

#include <cstddef>
#include <memory>

namespace quorin {
namespace internal {

//! Drives a document converter from the walk of a document: each assembly, instance and part
//! label is mapped on its first meeting and its element reused, flagged as not new, at every
//! later one, where the walk is told not to go into it again. So a shared part or
//! sub-assembly becomes one element, converted once. Exported as a whole, so that visitors
//! may derive from it.
class QuorinXDE_EXPORT ModelXDE_DocumentVisitorWithConverter : public BaseXDE_DocumentVisitorApplier::ShapeVisitor
{
public:
  //! @param[in] theConverter  the converter to drive; borrowed, it must outlive the visitor
  explicit ModelXDE_DocumentVisitorWithConverter (ModelXDE_DocumentConverter& theConverter);

  ~ModelXDE_DocumentVisitorWithConverter();

  ModelXDE_DocumentVisitorWithConverter (const ModelXDE_DocumentVisitorWithConverter&)            = delete;
  ModelXDE_DocumentVisitorWithConverter& operator= (const ModelXDE_DocumentVisitorWithConverter&) = delete;

  //! Maps the part on its first meeting and gives it to the builder.
  void VisitPart (const TDF_Label& theLabel) override;

  //! Maps the assembly on its first meeting and opens it in the builder.
  //! @return true on the first meeting only
  bool VisitEnterAssembly (const TDF_Label& theLabel) override;

  //! Closes the assembly in the builder.
  void VisitLeaveAssembly (const TDF_Label& theLabel) override;

  //! @return true: every component is walked, and met as an instance
  bool VisitEnterComponent (const TDF_Label& theLabel) override;

  //! Does nothing.
  void VisitLeaveComponent (const TDF_Label& theLabel) override;

  //! Maps the instance on its first meeting and opens it in the builder.
  //! @return true on the first meeting only
  bool VisitEnterInstance (const TDF_Label& theLabel) override;

  //! Closes the instance in the builder.
  void VisitLeaveInstance (const TDF_Label& theLabel) override;

  //! Gives the instances the styled usage occurrences of their components, once the walk is
  //! complete (see ModelXDE_DocumentConverter::ConvertStyledOccurrences()).
  //! @return the number of SHUOs left out
  size_t ConvertStyledOccurrences();

private:
  //! The stored target of the label, or the one the record's mapping gives on the first
  //! meeting.
  //! @param[out] theIsNew  true when the label was mapped now
  template <typename Record>
  opencascade::handle<ModelData_ElementTarget> Target (const Record& theRecord, bool& theIsNew);

  //! Opens the assembly or instance of the label in the builder, mapped on its first meeting.
  //! @return true on the first meeting only
  template <typename Record>
  bool Enter (const TDF_Label& theLabel);

private:
  //! The target of each label met, in a table private to the library.
  class Targets;
  std::unique_ptr<Targets>    myTargets;
  ModelXDE_DocumentConverter& myConverter;
};

} // namespace internal
} // namespace quorin

#endif
