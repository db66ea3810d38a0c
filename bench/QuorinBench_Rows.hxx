// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_Rows_HeaderFile
#define QuorinBench_Rows_HeaderFile

namespace quorin {
namespace bench {

//! The rows of the comparison, each a Google Benchmark named "<size>/<row>".
class QuorinBench_Rows
{
public:
  //! Registers every row for every size, the sizes from small to large, so that each
  //! size's document is built once.
  static void Register();

  QuorinBench_Rows() = delete;
};

} // namespace bench
} // namespace quorin

#endif
