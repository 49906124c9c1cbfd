-- check_cui: the company schema's text after the last step of data/schema, written by
-- schemagen; do not edit. Read it here; change it in a new step.

-- step 0001.0008-calcul_sumare.sql, line 1041
-- Check digit of a personal numeric code (13 digits, CNP) or of a company tax code (2 to 10
-- digits, CUI/CIF); false for anything else.
create or replace function :schema.check_cui(p_cod text) returns boolean
language plpgsql immutable as $$
declare
    v text := btrim(coalesce(p_cod, ''));
    s integer := 0;
    c integer;
    k text;
    i integer;
    n integer;
begin
    if v !~ '^[0-9]+$' then
        return false;
    end if;
    n := length(v);
    if n = 13 then
        k := '279146358279';
        for i in 1..12 loop
            s := s + substr(v, i, 1)::integer * substr(k, i, 1)::integer;
        end loop;
        c := s % 11;
        if c = 10 then c := 1; end if;
        return c = substr(v, 13, 1)::integer;
    elsif n between 2 and 10 then
        k := lpad('753217532', 9, '0');
        v := lpad(v, 10, '0');
        for i in 1..9 loop
            s := s + substr(v, i, 1)::integer * substr(k, i, 1)::integer;
        end loop;
        c := (s * 10) % 11;
        if c = 10 then c := 0; end if;
        return c = substr(v, 10, 1)::integer;
    end if;
    return false;
end
$$;
