// Copyright (c) QuorinXDE developers.

#include <QuorinBench_ExplorerWalk.hxx>

#include <TDocStd_Document.hxx>
#include <XCAFPrs_DocumentExplorer.hxx>
#include <XCAFPrs_DocumentNode.hxx>
#include <XCAFPrs_Style.hxx>

namespace quorin {
namespace bench {

size_t QuorinBench_ExplorerWalk::Walk()
{
  size_t aNodes = 0;
  myChecksum    = 0;
  for (XCAFPrs_DocumentExplorer anExplorer (myDocument, XCAFPrs_DocumentExplorerFlags_None); anExplorer.More(); anExplorer.Next())
  {
    const XCAFPrs_DocumentNode& aNode = anExplorer.Current();
    ++aNodes;
    myChecksum += aNode.Style.IsSetColorSurf() ? 1 : 0;
    myChecksum += aNode.Style.IsSetColorCurv() ? 1 : 0;
    myChecksum += aNode.Location.IsIdentity() ? 0 : 1;
  }
  return aNodes;
}

} // namespace bench
} // namespace quorin
