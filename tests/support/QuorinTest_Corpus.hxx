// Copyright (c) QuorinXDE developers.

#ifndef QuorinTest_Corpus_HeaderFile
#define QuorinTest_Corpus_HeaderFile

#include <TDocStd_Document.hxx>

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
