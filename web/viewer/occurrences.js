// Which glTF nodes show each element of the tree: the mesh output writes one node per
// root and per instance, in the tree's order, and an instance's node shows the element it
// refers to as well.

//! Every element of the tree by its id; a later use ({ref: n}) resolves through it.
export function indexElements(theTree) {
  const anElements = new Map();
  const aVisit = (theElement) => {
    if (theElement === null || theElement.ref !== undefined) {
      return;
    }
    anElements.set(theElement.id, theElement);
    if (theElement.kind === "assembly") {
      theElement.instances.forEach(aVisit);
    } else if (theElement.kind === "instance") {
      aVisit(theElement.reference);
    }
  };
  theTree.roots.forEach(aVisit);
  return anElements;
}

//! The ids of the elements used more than once, which the tree numbers.
export function sharedIds(theTree) {
  const aShared = new Set();
  const aVisit = (theElement) => {
    if (theElement === null) {
      return;
    }
    if (theElement.ref !== undefined) {
      aShared.add(theElement.ref);
    } else if (theElement.kind === "assembly") {
      theElement.instances.forEach(aVisit);
    } else if (theElement.kind === "instance") {
      aVisit(theElement.reference);
    }
  };
  theTree.roots.forEach(aVisit);
  return aShared;
}

function resolve(theElements, theElement) {
  return theElement !== null && theElement.ref !== undefined ? theElements.get(theElement.ref) : theElement;
}

//! The glTF node indices of the scene's roots and of a node's children.
function childrenOf(theJson, theNode) {
  if (theNode === undefined) {
    const aScene = theJson.scenes[theJson.scene ?? 0];
    return aScene ? aScene.nodes ?? [] : [];
  }
  return theJson.nodes[theNode].children ?? [];
}

//! A map from element id to the glTF node indices where it shows, walking the tree and the
//! glTF node hierarchy side by side.
export function mapOccurrences(theTree, theElements, theJson) {
  const anOccurrences = new Map();
  const anAdd = (theId, theNode) => {
    if (!anOccurrences.has(theId)) {
      anOccurrences.set(theId, []);
    }
    anOccurrences.get(theId).push(theNode);
  };
  const aWalk = (theUse, theNode) => {
    const anElement = resolve(theElements, theUse);
    if (anElement === undefined || anElement === null || theNode === undefined) {
      return;
    }
    anAdd(anElement.id, theNode);
    if (anElement.kind === "instance") {
      aWalk(anElement.reference, theNode);
    } else if (anElement.kind === "assembly") {
      const aChildren = childrenOf(theJson, theNode);
      anElement.instances.forEach((theInstance, theIndex) => aWalk(theInstance, aChildren[theIndex]));
    }
  };
  const aRoots = childrenOf(theJson, undefined);
  theTree.roots.forEach((theRoot, theIndex) => aWalk(theRoot, aRoots[theIndex]));
  return anOccurrences;
}
