#version 330 core
// One instance of a shared shaded mesh: the normal turns with the instance.
in vec4 vertex;
in vec3 normal;
in vec4 uv0;
in vec4 uv1;
in vec4 uv2;
uniform mat4 viewProj;
out vec3 worldNormal;
void main()
{
    mat4 world = mat4(uv0, uv1, uv2, vec4(0.0, 0.0, 0.0, 1.0));
    gl_Position = viewProj * (vertex * world);
    worldNormal = normal * mat3(world);
}
