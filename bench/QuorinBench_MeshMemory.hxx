// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_MeshMemory_HeaderFile
#define QuorinBench_MeshMemory_HeaderFile

namespace quorin {
namespace bench {

//! The peak memory of the program's conversions of a deep chain (100,000 assemblies, each
//! holding the next, over one box) and of a wide assembly (1,000,000 components of one box)
//! to every mesh format and to a page, against its conversion to .xbf: the mesh outputs are
//! meant to take memory proportional to the document, at most twice the .xbf conversion's.
//! Each conversion is the program in a process of its own; its peak is the kernel's count.
class QuorinBench_MeshMemory
{
public:
  //! Registers "deep/mesh_outputs_peak" and "wide/mesh_outputs_peak".
  static void Register();

  QuorinBench_MeshMemory() = delete;
};

} // namespace bench
} // namespace quorin

#endif
