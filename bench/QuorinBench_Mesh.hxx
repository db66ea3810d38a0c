// Copyright (c) QuorinXDE developers.

#ifndef QuorinBench_Mesh_HeaderFile
#define QuorinBench_Mesh_HeaderFile

namespace quorin {
namespace bench {

//! The mesh rows, on the medium synthetic document: meshing on one thread against all of
//! them, and the GLB the tool writes against one that copies each occurrence's triangles.
class QuorinBench_Mesh
{
public:
  //! Registers "medium/mesh_1_vs_n_threads" and "medium/glb_vs_copies".
  static void Register();

  QuorinBench_Mesh() = delete;
};

} // namespace bench
} // namespace quorin

#endif
