"""The PP-OCR recognition model's ONNX graph run by PyTorch, so that it can
be trained, and its weights written back into the same graph.

The graph is interpreted node by node; its float constants that hold
weights (of convolutions, matrix products, normalizations, biases and
scales) become parameters. Batch normalization uses the statistics stored
in the graph (it is not re-estimated), so the graph written back has the
same nodes and the same shape handling, and the project's model
preparation treats it like the original.
"""

import numpy as np
import onnx
import torch
import torch.nn.functional as F
from onnx import helper, numpy_helper

# Float constants feeding these inputs are weights (operator, input index).
_WEIGHT_INPUTS = {("Conv", 1), ("Conv", 2), ("MatMul", 1), ("MatMul", 0),
                  ("Add", 0), ("Add", 1), ("Mul", 0), ("Mul", 1),
                  ("BatchNormalization", 1), ("BatchNormalization", 2)}
_DTYPES = {1: torch.float32, 6: torch.int32, 7: torch.int64, 9: torch.bool}


class OnnxGraph(torch.nn.Module):
    def __init__(self, path):
        super().__init__()
        self.model = onnx.load(path)
        graph = self.model.graph
        self.nodes = [n for n in graph.node if n.op_type != "Constant"]
        self.input_name = graph.input[0].name
        # The logits are the input of the last softmax; CTC wants them.
        self.logits_name = graph.node[-1].input[0]
        assert graph.node[-1].op_type == "Softmax"
        trainable = set()
        for node in self.nodes:
            for index, name in enumerate(node.input):
                if (node.op_type, index) in _WEIGHT_INPUTS:
                    trainable.add(name)
        self.constants = {}
        self.params = torch.nn.ParameterDict()
        self.param_names = {}
        for node in graph.node:
            if node.op_type != "Constant":
                continue
            value = numpy_helper.to_array(node.attribute[0].t)
            name = node.output[0]
            if (value.dtype == np.float32 and value.size > 1 and
                    name in trainable):
                key = "p%d" % len(self.params)
                self.params[key] = torch.nn.Parameter(torch.from_numpy(value.copy()))
                self.param_names[name] = key
            else:
                self.constants[name] = torch.from_numpy(np.array(value))
        self.attributes = [{a.name: helper.get_attribute_value(a)
                            for a in n.attribute} for n in self.nodes]

    def value(self, values, name):
        if name in values:
            return values[name]
        if name in self.param_names:
            return self.params[self.param_names[name]]
        return self.constants[name]

    def forward(self, x):
        """Logits [batch, steps, classes] of x [batch, 3, 48, width]."""
        return self.logits_from({self.input_name: x})

    def logits_from(self, values):
        """Logits from the tensors of `values` (by name): the nodes run
        whose inputs are known, in the graph's order; those whose output is
        given, or that need a tensor neither given nor computed from the
        given ones, are passed over."""
        known = lambda name: (name in values or name in self.param_names
                              or name in self.constants)
        for node, attrs in zip(self.nodes, self.attributes):
            if node.output[0] in values or not all(known(n) for n in node.input):
                continue
            ins = [self.value(values, name) for name in node.input]
            values[node.output[0]] = _run(node.op_type, ins, attrs)
            if node.output[0] == self.logits_name:
                return values[node.output[0]]
        raise AssertionError("no logits")

    def save(self, path):
        """The graph with the trained weights in place of the old ones."""
        model = onnx.ModelProto()
        model.CopyFrom(self.model)
        for node in model.graph.node:
            if node.op_type == "Constant" and node.output[0] in self.param_names:
                weight = self.params[self.param_names[node.output[0]]]
                array = weight.detach().cpu().numpy().astype(np.float32)
                node.attribute[0].t.CopyFrom(
                    numpy_helper.from_array(array, node.attribute[0].t.name))
        onnx.save(model, path)


def _run(op, ins, a):
    if op == "Conv":
        pads = a.get("pads", [0, 0, 0, 0])
        assert pads[0] == pads[2] and pads[1] == pads[3]
        return F.conv2d(ins[0], ins[1], ins[2] if len(ins) > 2 else None,
                        stride=a.get("strides", [1, 1]),
                        padding=(pads[0], pads[1]),
                        dilation=a.get("dilations", [1, 1]),
                        groups=a.get("group", 1))
    if op == "BatchNormalization":
        x, scale, bias, mean, var = ins
        return F.batch_norm(x, mean, var, scale, bias, False, 0.0,
                            a.get("epsilon", 1e-5))
    if op == "Add":
        return ins[0] + ins[1]
    if op == "Sub":
        return ins[0] - ins[1]
    if op == "Mul":
        return ins[0] * ins[1]
    if op == "Div":
        return ins[0] / ins[1]
    if op == "Pow":
        return torch.pow(ins[0], ins[1])
    if op == "Sqrt":
        return torch.sqrt(ins[0])
    if op == "Clip":
        return torch.clamp(ins[0], a["min"], a["max"])
    if op == "Relu":
        return F.relu(ins[0])
    if op == "Sigmoid":
        return torch.sigmoid(ins[0])
    if op == "HardSigmoid":
        return torch.clamp(a["alpha"] * ins[0] + a["beta"], 0.0, 1.0)
    if op == "MatMul":
        a, b = ins
        if b.dim() == 2 and a.dim() > 2:
            # As one matrix product: the batched form broadcasts the weights
            # and is many times slower on the CPU.
            return (a.reshape(-1, a.shape[-1]) @ b).reshape(*a.shape[:-1], b.shape[-1])
        return torch.matmul(a, b)
    if op == "Softmax":
        return torch.softmax(ins[0], dim=a.get("axis", 1))
    if op == "ReduceMean":
        return torch.mean(ins[0], dim=a["axes"], keepdim=bool(a.get("keepdims", 1)))
    if op == "Transpose":
        return ins[0].permute(*a["perm"])
    if op == "Squeeze":
        out = ins[0]
        for axis in sorted(a["axes"], reverse=True):
            out = out.squeeze(axis)
        return out
    if op == "Shape":
        return torch.tensor(ins[0].shape, dtype=torch.int64)
    if op == "Cast":
        return ins[0].to(_DTYPES[a["to"]])
    if op == "Slice":
        out = ins[0]
        for axis, start, end in zip(a["axes"], a["starts"], a["ends"]):
            length = out.shape[axis]
            end = min(end, length)
            out = out.narrow(axis, start, end - start)
        return out
    if op == "Concat":
        return torch.cat([t.reshape(-1) if t.dim() == 0 else t for t in ins],
                         dim=a["axis"])
    if op == "Reshape":
        shape = [int(v) for v in ins[1].tolist()]
        shape = [ins[0].shape[i] if v == 0 else v for i, v in enumerate(shape)]
        return ins[0].reshape(shape)
    if op == "GlobalAveragePool":
        return ins[0].mean(dim=(2, 3), keepdim=True)
    if op == "AveragePool":
        return F.avg_pool2d(ins[0], a["kernel_shape"], a["strides"],
                            count_include_pad=bool(a.get("count_include_pad", 0)))
    raise NotImplementedError(op)
