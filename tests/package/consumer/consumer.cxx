// Copyright (c) QuorinXDE developers.

// Reads a STEP file into an XCAF document, converts the document into a model and prints
// what the model holds. Linked with QuorinXDE::QuorinExchange alone, which brings the other
// libraries and the toolkits of Open CASCADE that reading STEP needs.
// usage: consumer FILE.step

#include <Exchange_FormatRegistry.hxx>
#include <Exchange_Reader.hxx>
#include <ModelData_Model.hxx>
#include <ModelXDE_Converter.hxx>

#include <cstddef>
#include <iostream>
#include <string>

namespace {

//! Counts the parts of a model walk and the bodies of their B-rep representations.
class PartCounter : public quorin::ModelData_Model::VoidElementVisitor
{
public:
  void operator() (const quorin::ModelData_Part& thePart) override
  {
    ++myNbParts;
    const quorin::ModelData_BRepRepresentation aRep = thePart.BRepRepresentation();
    if (!aRep.IsNull())
    {
      myNbBodies += aRep.Get().Size();
    }
  }

  size_t NbParts() const { return myNbParts; }
  size_t NbBodies() const { return myNbBodies; }

private:
  size_t myNbParts  = 0;
  size_t myNbBodies = 0;
};

} // namespace

int main (int theArgc, char** theArgv)
{
  if (theArgc != 2)
  {
    std::cerr << "usage: consumer FILE.step\n";
    return 2;
  }
  const std::string             aPath   = theArgv[1];
  const quorin::Exchange_Format aFormat = quorin::Exchange_FormatRegistry::FromPath (aPath);
  if (aFormat != quorin::Exchange_Format_STEP || !quorin::Exchange_FormatRegistry::IsReadable (aFormat))
  {
    std::cerr << "consumer: " << aPath << " is not a STEP file\n";
    return 2;
  }

  quorin::Exchange_Document     aDocument;
  const quorin::Exchange_Report aRead = quorin::Exchange_Reader::Read (aPath, aDocument);
  if (!aRead.IsDone())
  {
    std::cerr << "consumer: " << aRead.Message() << "\n";
    return 1;
  }
  quorin::ModelData_Model aModel;
  if (!quorin::ModelXDE_Converter::Convert (aDocument.Document(), aModel))
  {
    std::cerr << "consumer: converting the document into a model failed\n";
    return 1;
  }

  PartCounter aCounter;
  aModel.Accept (aCounter);
  std::cout << quorin::Exchange_FormatRegistry::Name (aFormat) << ": roots=" << aModel.NumberOfRoots()
            << " parts=" << aCounter.NbParts() << " bodies=" << aCounter.NbBodies() << " layers=" << aModel.NumberOfLayers()
            << "\n";
  return 0;
}
