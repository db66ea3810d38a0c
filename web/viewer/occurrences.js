// Which glTF nodes show each element of the tree: the mesh output writes one node per
// occurrence of a root or an instance, and an instance's node shows the element it refers
// to as well.

// Every element of the tree by its id; a later use ({ref: n}) resolves through it.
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

// The ids of the elements used more than once, which the tree numbers.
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

// The element a use shows through its instances: an instance's reference, resolved.
function shown(theElements, theUse) {
  let anElement = resolve(theElements, theUse);
  while (anElement && anElement.kind === "instance") {
    anElement = resolve(theElements, anElement.reference);
  }
  return anElement;
}

// The ids of the elements an occurrence shows, from its model path (the root's index,
// then the instance's index in each assembly): the last use and what it refers to.
function elementsAt(theTree, theElements, thePath) {
  let aUse = theTree.roots[thePath[0]];
  for (const anIndex of thePath.slice(1)) {
    const anAssembly = shown(theElements, aUse);
    if (!anAssembly || anAssembly.kind !== "assembly") {
      return [];
    }
    aUse = anAssembly.instances[anIndex];
  }
  const anIds = [];
  let anElement = resolve(theElements, aUse);
  while (anElement) {
    anIds.push(anElement.id);
    anElement = anElement.kind === "instance" ? resolve(theElements, anElement.reference) : null;
  }
  return anIds;
}

// A map from element id to the glTF node indices where it shows, and how many nodes match
// no element. The mesh output gives each node the model path of its occurrence in its
// extras; hidden elements have no node.
export function mapOccurrences(theTree, theElements, theJson) {
  const anOccurrences = new Map();
  let anUnmatched = 0;
  (theJson.nodes ?? []).forEach((theNode, theIndex) => {
    const aPath = theNode.extras && theNode.extras.path;
    const anIds = Array.isArray(aPath) && aPath.length > 0 ? elementsAt(theTree, theElements, aPath) : [];
    if (anIds.length === 0) {
      ++anUnmatched;
    }
    for (const anId of anIds) {
      if (!anOccurrences.has(anId)) {
        anOccurrences.set(anId, []);
      }
      anOccurrences.get(anId).push(theIndex);
    }
  });
  return { occurrences: anOccurrences, unmatched: anUnmatched };
}
