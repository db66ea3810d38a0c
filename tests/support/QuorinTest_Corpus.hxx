// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Corpus_HeaderFile
#define QuorinTest_Corpus_HeaderFile

#include <TDocStd_Document.hxx>

#include <ostream>
#include <string>
#include <vector>

namespace quorin {
namespace test {

//! The directory of STEP files written by other CAD systems: the one named by the
//! environment variable QUORINXDE_CORPUS, else the shared data directory next to the
//! project; empty when neither exists.
std::string CorpusDirectory();

//! The .step and .stp files of the corpus directory, by name, sorted; empty without one.
std::vector<std::string> CorpusFiles();

//! The reason a corpus test skips, naming where it looked.
std::string CorpusMissingMessage();

//! One case of a test over the corpus: a file, or none when the corpus has no files.
struct CorpusCase
{
  std::string myWhat; //!< the case's name: the file's, or "NoCorpus"
  std::string myFile; //!< the file's name in the corpus directory; empty for "NoCorpus"
};

inline void PrintTo (const CorpusCase& theCase, std::ostream* theStream) { *theStream << theCase.myWhat; }

//! A case per corpus file; without any, the one "NoCorpus" case, so that a parameterised test
//! still runs and can skip saying why (CorpusMissingMessage()).
std::vector<CorpusCase> CorpusCases();

//! Reads a STEP file into a new XCAF document, with names, colours, layers and styled
//! occurrences, as applications read such files.
//! @return the document; null when the file cannot be read or transferred
opencascade::handle<TDocStd_Document> ReadStep (const std::string& thePath);

//! Writes the XCAF document as a STEP file, with names, colours and layers.
//! @return false when the file cannot be written
bool WriteStep (const opencascade::handle<TDocStd_Document>& theDoc, const std::string& thePath);

} // namespace test
} // namespace quorin

#endif
