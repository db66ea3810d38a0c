// Copyright (c) QuorinXDE developers.

// Writes the meshes of a STEP file under a limit of the size of the files the process may
// write (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write past it fails with EFBIG), a
// limit the whole process would keep: exchange_mesh_failure_test runs it as a child.
// Usage: exchange_mesh_probe INPUT.step OUTPUT LIMIT, a LIMIT of 0 for none; prints the
// report as "status=" and
// "message=" lines and exits with 0 when done, 3 when the write failed, 2 when the input
// could not be read.

#include <QuorinTest_Corpus.hxx>
#include <QuorinTest_Document.hxx>

#include <Exchange_MeshWriter.hxx>

#include <ModelData_Model.hxx>
#include <ModelXDE_ConversionParameters.hxx>
#include <ModelXDE_Converter.hxx>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

int main (int theArgc, char** theArgv)
{
  using namespace quorin;
  if (theArgc != 4)
  {
    std::cerr << "usage: exchange_mesh_probe INPUT.step OUTPUT LIMIT\n";
    return 1;
  }
  const opencascade::handle<TDocStd_Document> aDoc = test::ReadStep (theArgv[1]);
  if (aDoc.IsNull())
  {
    std::cerr << "cannot read " << theArgv[1] << "\n";
    return 2;
  }
  ModelData_Model aModel;
  ModelXDE_Converter::Convert (aDoc, aModel, ModelXDE_ConversionParameters());
  test::CloseDocument (aDoc);
  // Set once the input is read: only the write meets the limit.
  const rlim_t aLimit = std::strtoull (theArgv[3], nullptr, 10);
  if (aLimit != 0)
  {
    const rlimit aFileSize {aLimit, aLimit};
    ::signal (SIGXFSZ, SIG_IGN);
    ::setrlimit (RLIMIT_FSIZE, &aFileSize);
  }
  const Exchange_Report aReport = Exchange_MeshWriter::Write (aModel, theArgv[2]);
  std::cout << "status=" << aReport.Status() << "\nmessage=" << aReport.Message() << std::endl;
  return aReport.IsDone() ? 0 : 3;
}
